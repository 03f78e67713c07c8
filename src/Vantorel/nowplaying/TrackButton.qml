import QtQuick
import Vantorel

// A plain symbol button of the player controls.
Item {
    id: button

    property string symbol
    property string label
    property real symbolSize: 16
    signal pressed

    implicitWidth: 28
    implicitHeight: 28
    opacity: enabled ? 1 : 0.35
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (button.enabled) button.pressed()

    SymbolIcon {
        anchors.centerIn: parent
        width: button.symbolSize
        height: button.symbolSize
        name: button.symbol
        color: area.pressed ? Appearance.accent : Appearance.text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.pressed()
    }
}
