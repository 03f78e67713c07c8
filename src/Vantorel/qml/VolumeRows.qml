pragma ComponentBehavior: Bound

import QtQuick
import Vantorel

// One entry per volume: its name and free space over a fill meter. When the name and the
// capacity do not fit one row, the capacity moves under the name.
Column {
    id: rows

    required property DisplayCell value
    property color main

    spacing: 14

    Repeater {
        model: rows.value.value

        Column {
            id: entry

            required property var modelData

            objectName: "volumeRow"
            width: rows.width
            spacing: 7

            Item {
                id: title

                readonly property bool fits: name.implicitWidth + 4 + capacity.implicitWidth
                                             <= width

                objectName: "volumeTitle"
                width: entry.width
                implicitHeight: fits ? Math.max(name.implicitHeight, capacity.implicitHeight)
                                     : name.implicitHeight + 3 + capacity.implicitHeight

                Text {
                    id: name
                    textFormat: Text.PlainText
                    objectName: "volumeName"
                    width: Math.min(implicitWidth, title.width)
                    text: entry.modelData.name
                    color: Appearance.text
                    font.pixelSize: 10
                    elide: Text.ElideRight
                }
                SecondaryLabel {
                    id: capacity
                    objectName: "volumeCapacity"
                    x: title.fits ? title.width - implicitWidth : 0
                    y: title.fits ? name.baselineOffset - baselineOffset : name.implicitHeight + 3
                    width: Math.min(implicitWidth, title.width)
                    text: entry.modelData.capacity
                    elide: Text.ElideRight
                }
            }
            MeterView {
                objectName: "volumeMeter"
                width: entry.width
                height: 12
                fractions: [entry.modelData.used]
                colors: [rows.main]
                Accessible.ignored: false
                Accessible.role: Accessible.ProgressBar
                Accessible.name: qsTr("%1, %2").arg(entry.modelData.name).arg(entry.modelData.capacity)
            }
        }
    }
}
