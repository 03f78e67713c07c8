import QtQuick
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
    PanelToolTip {
        owner: button
        text: button.tip
        hovered: area.containsMouse
        delay: 700
    }
}
