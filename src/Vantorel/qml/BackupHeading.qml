import QtQuick
import Vantorel

// The backup status line under a "Time Machine" label; without a backup set up, only that note.
Item {
    id: heading

    required property DisplayCell value

    readonly property bool configured: value.value !== "Time Machine not set up"

    implicitHeight: configured ? Math.max(label.implicitHeight, status.implicitHeight)
                               : note.implicitHeight

    SecondaryLabel {
        id: note
        objectName: "backupNote"
        visible: !heading.configured
        width: Math.min(implicitWidth, heading.width)
        text: heading.value.value
        elide: Text.ElideRight
    }
    Text {
        id: label
        objectName: "backupLabel"
        visible: heading.configured
        text: qsTr("Time Machine")
        color: Appearance.text
        font.pixelSize: 10
    }
    LiveText {
        id: status
        objectName: "backupStatus"
        visible: heading.configured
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
