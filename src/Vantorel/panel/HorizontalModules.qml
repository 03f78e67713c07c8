pragma ComponentBehavior: Bound

import QtQuick
import Vantorel

// The strip's modules side by side: collapsed ones in narrow columns, expanded ones sharing the
// rest; when they do not fit, the row scrolls sideways.
Item {
    id: strip

    required property PanelModel model
    required property var kinds
    property var colors: []

    // A plain array: qmllint does not know the array methods of a string list.
    readonly property var collapsedKinds: model.collapsedModules
    readonly property int collapsedCount: kinds.filter(kind => collapsedKinds.includes(kind)).length
    readonly property var columns: StripColumns.compute(width, kinds.length, collapsedCount)
    readonly property real rowHeight: Math.max(height - 12, 0)

    SecondaryLabel {
        objectName: "chooseModules"
        visible: strip.model.asksToChoose
        x: 14
        y: 4
        text: qsTr("Choose modules in Settings.")
        font.pixelSize: 13
    }

    Flickable {
        id: scroll
        objectName: "stripScroll"
        width: strip.width
        height: strip.rowHeight
        contentWidth: row.width
        contentHeight: height
        interactive: strip.columns.scrolls
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        PanelScrollBar {
            parent: scroll
            flickable: scroll
            vertical: false
            active: strip.columns.scrolls
        }

        Row {
            id: row
            objectName: "stripRow"
            leftPadding: 14
            rightPadding: 14
            spacing: 12

            Repeater {
                model: strip.kinds

                Row {
                    id: entry
                    required property string modelData
                    required property int index
                    readonly property bool collapsed: strip.collapsedKinds.includes(modelData)

                    spacing: 12

                    Divider {
                        visible: entry.index > 0
                        height: strip.rowHeight
                    }
                    Flickable {
                        id: columnScroll
                        objectName: "stripColumn"
                        width: entry.collapsed ? 170 : strip.columns.column
                        height: strip.rowHeight
                        contentWidth: width
                        contentHeight: section.height + 20
                        flickableDirection: Flickable.VerticalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true

                        PanelScrollBar {
                            parent: columnScroll
                            flickable: columnScroll
                        }

                        ModuleSection {
                            id: section
                            y: 4
                            width: parent.width - 8
                            model: strip.model
                            kind: entry.modelData
                            colors: strip.colors
                            inSight: row.x + entry.x < scroll.contentX + scroll.width
                                      && row.x + entry.x + entry.width > scroll.contentX
                        }
                    }
                }
            }
        }
    }
}
