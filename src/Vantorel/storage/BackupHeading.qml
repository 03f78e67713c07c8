import QtQuick
import Vantorel

// The backup status line under a "Backup" label.
Item {
    id: heading

    required property DisplayCell value

    implicitHeight: Math.max(label.implicitHeight, status.implicitHeight)

    Text {
        id: label
        textFormat: Text.PlainText
        objectName: "backupLabel"
        text: qsTr("Backup")
        color: Appearance.text
        font.pixelSize: 10
    }
    LiveText {
        id: status
        objectName: "backupStatus"
        value: heading.value
        secondary: true
        font.pixelSize: 10
        anchors.right: parent.right
        anchors.baseline: label.baseline
        width: Math.min(implicitWidth, heading.width - label.implicitWidth - 4)
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
    }
}
