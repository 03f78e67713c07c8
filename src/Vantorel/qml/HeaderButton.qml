import QtQuick
import QtQuick.Controls
import Vantorel

// A plain 28 × 28 symbol button of the panel's header, with its tooltip.
Item {
    id: button

    property string symbol
    property string tip
    signal clicked

    implicitWidth: 28
    implicitHeight: 28
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: button.clicked()

    SymbolIcon {
        anchors.centerIn: parent
        width: 16
        height: 16
        name: button.symbol
        color: area.pressed ? Appearance.accent : Appearance.text
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
    ToolTip.visible: area.containsMouse
    ToolTip.text: tip
    ToolTip.delay: 700
}
