import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import Vantorel

// One setting: its title, an optional description under it in the secondary style, and its
// control at the right.
RowLayout {
    id: row

    required property string title
    property string description
    default property alias control: slot.data

    width: parent ? parent.width : implicitWidth
    spacing: 12

    Column {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 2

        Label {
            width: parent.width
            text: row.title
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }
        Label {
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
        Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
