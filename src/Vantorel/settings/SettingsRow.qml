import QtQuick
import QtQuick.Controls.Fusion
import Vantorel

// One setting: its title, an optional description under it in the secondary style, and its
// control at the right.
Item {
    id: row

    required property string title
    property string description
    default property alias control: slot.data

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(texts.height, slot.height)

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: slot.left
        anchors.rightMargin: slot.width > 0 ? 12 : 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Label {
            textFormat: Text.PlainText
            width: parent.width
            text: row.title
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }
        Label {
            textFormat: Text.PlainText
            width: parent.width
            visible: row.description !== ""
            text: row.description
            font.pixelSize: 11
            color: Appearance.secondaryText
            wrapMode: Text.WordWrap
        }
    }
    Item {
        id: slot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
