import QtQuick
import Vantorel

// Two children side by side: the deck first, taking about 58 % of the width within 120...200
// while the column beside it keeps its ideal width (at least 90), then the column. Both are
// centred vertically; the row is as tall as the taller.
Item {
    id: row

    property real spacing: 8
    readonly property Item deck: children.length > 0 ? children[0] : null
    readonly property Item column: children.length > 1 ? children[1] : null
    readonly property real deckWidth: column ? TurntableGeometry.deckWidth(width, spacing,
                                                                           column.implicitWidth)
                                             : 0
    readonly property real deckHeight: TurntableGeometry.deckHeight(deckWidth)

    implicitHeight: TurntableGeometry.rowHeight(deckWidth, column ? column.height : 0)

    Binding {
        target: row.deck
        property: "width"
        value: row.deckWidth
    }
    Binding {
        target: row.deck
        property: "height"
        value: row.deckHeight
    }
    Binding {
        target: row.deck
        property: "y"
        value: (row.height - row.deckHeight) / 2
    }
    Binding {
        target: row.column
        property: "x"
        value: row.deckWidth + row.spacing
    }
    Binding {
        target: row.column
        property: "width"
        value: TurntableGeometry.columnWidth(row.width, row.spacing, row.deckWidth)
    }
    Binding {
        target: row.column
        property: "y"
        value: (row.height - (row.column ? row.column.height : 0)) / 2
    }
}
