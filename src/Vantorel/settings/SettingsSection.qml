import QtQuick
import QtQuick.Controls.Fusion
import Vantorel

// A titled group of rows on a rounded pane, as the desktops' own settings draw them.
Column {
    id: section

    required property string title
    default property alias rows: body.data

    width: parent ? parent.width : implicitWidth
    spacing: 6

    Label {
        textFormat: Text.PlainText
        text: section.title
        font.pixelSize: 13
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Rectangle {
        width: section.width
        height: body.implicitHeight + 20
        radius: 8
        color: palette.base
        border.color: palette.mid
        border.width: 1

        Column {
            id: body
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 10
        }
    }
}
