pragma ComponentBehavior: Bound

import QtQuick
import Vantorel

// Memory pressure as a word and a three-part gauge (normal, warning, critical) with only the
// current part lit, then the swap in use.
Column {
    id: view

    required property DisplayCell pressure
    required property DisplayCell swap

    readonly property int level: PressureGauge.level(pressure.value)
    readonly property var widths: PressureGauge.widths(width)

    spacing: 7

    Item {
        width: view.width
        implicitHeight: stateText.implicitHeight

        Text {
            textFormat: Text.PlainText
            text: qsTr("Pressure")
            color: Appearance.text
            font.pixelSize: 12
        }
        Text {
            id: stateText
            textFormat: Text.PlainText
            objectName: "pressureState"
            anchors.right: parent.right
            text: PressureGauge.text(view.pressure.value)
            color: Appearance.text
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
    Row {
        spacing: 3
        Accessible.ignored: true

        Repeater {
            model: [Appearance.sage, Appearance.amber, Appearance.terracotta]

            Rectangle {
                objectName: "pressureCapsule"
                required property int index
                required property color modelData

                width: view.widths[index]
                height: 6
                radius: 3
                color: modelData
                opacity: view.level === index ? 1 : 0.22
            }
        }
    }
    LiveText {
        value: view.swap
        secondary: true
        font.pixelSize: 10
    }
}
