pragma ComponentBehavior: Bound

import QtQuick
import Vantorel

// One entry per volume: its name and free space over a fill meter. When the name and the
// capacity do not fit one row, the capacity moves under the name.
Column {
    id: rows

    required property DisplayCell value
    property color main

    // A row stands for one volume: a measurement that keeps the same volumes in the same order
    // refreshes the rows in place, so their meters move to the new fill instead of being built
    // anew.
    readonly property var volumes: rows.value.value

    spacing: 14

    Repeater {
        model: rows.volumes.map(volume => volume.id)

        Column {
            id: entry

            required property int index
            readonly property var volume: rows.volumes[index]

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
                    text: entry.volume.name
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
                    text: entry.volume.capacity
                    elide: Text.ElideRight
                }
            }
            MeterView {
                objectName: "volumeMeter"
                width: entry.width
                height: 12
                fractions: [entry.volume.used]
                colors: [rows.main]
                Accessible.ignored: false
                Accessible.role: Accessible.ProgressBar
                Accessible.name: qsTr("%1, %2").arg(entry.volume.name).arg(entry.volume.capacity)
            }
        }
    }
}
