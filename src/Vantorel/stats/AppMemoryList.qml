pragma ComponentBehavior: Bound

import QtQuick
import Vantorel

// The heaviest applications under the memory meter: each with its icon, name and size over a
// thin meter of its share of physical memory. "Reading…" until the first sample has come.
Column {
    id: list

    required property AppMemoryModel model
    property color color

    // A row stands for one application: a sample that keeps the same applications in the same
    // order refreshes the rows in place, so it only redraws what changed.
    readonly property var rows: list.model.entries.value

    spacing: 7

    // Sizes sit in boxes of one width, so their digits line up from row to row.
    TextMetrics {
        id: sizeBox
        font.pixelSize: 10
        text: "0000 MB"
    }

    SecondaryLabel {
        text: qsTr("Apps by memory")
    }
    SecondaryLabel {
        objectName: "appMemoryReading"
        visible: !list.model.loaded
        text: qsTr("Reading…")
    }
    Repeater {
        model: list.rows.map(entry => entry.id)

        Column {
            id: row

            required property int index
            readonly property var entry: list.rows[index]

            objectName: "appMemoryRow"
            width: list.width
            spacing: 3
            Accessible.role: Accessible.ListItem
            Accessible.name: qsTr("%1, %2").arg(row.entry.name).arg(row.entry.size)

            Item {
                width: row.width
                implicitHeight: Math.max(14, name.implicitHeight, size.implicitHeight)

                AppIcon {
                    id: icon
                    objectName: "appMemoryIcon"
                    width: 14
                    height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    source: row.entry.icon
                    visible: available
                }
                SymbolIcon {
                    objectName: "appMemorySymbol"
                    width: 14
                    height: 14
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !icon.available
                    name: row.entry.web ? "globe" : "app"
                    color: Appearance.labelColor
                }
                Text {
                    id: name
                    textFormat: Text.PlainText
                    objectName: "appMemoryName"
                    x: 20
                    width: Math.min(implicitWidth, parent.width - x - 6 - 4 - 6 - size.width)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.entry.name
                    color: Appearance.text
                    font.pixelSize: 10
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    Accessible.ignored: true
                }
                SecondaryLabel {
                    id: size
                    objectName: "appMemorySize"
                    width: Math.max(implicitWidth, sizeBox.advanceWidth)
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: row.entry.size
                    Accessible.ignored: true
                }
            }
            MeterView {
                objectName: "appMemoryMeter"
                width: row.width
                height: 4
                fractions: [row.entry.share]
                colors: [list.color]
            }
        }
    }
}
