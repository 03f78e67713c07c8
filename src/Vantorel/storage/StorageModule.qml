import QtQuick
import Vantorel

// The volumes with their fill meters, the disk read and write rates, and the backup state.
Column {
    id: module

    required property StorageStats stats
    property var colors: []

    spacing: 16

    VolumeRows {
        width: module.width
        value: module.stats.volumes
        main: module.colors[0] ?? "transparent"
    }

    Column {
        objectName: "diskActivity"
        width: module.width
        spacing: 7

        Text {
            textFormat: Text.PlainText
            text: qsTr("Read / Write")
            color: Appearance.text
            font.pixelSize: 12
        }
        RatePair {
            width: parent.width
            spacing: parent.spacing
            leading: module.stats.read
            trailing: module.stats.write
            bar: module.stats.bar
            leadingLabel: qsTr("Read")
            trailingLabel: qsTr("Write")
            leadingName: "readRate"
            trailingName: "writeRate"
            colors: module.colors
        }
    }

    // Hidden, with no room left for it, when no backup tool is set up.
    Column {
        objectName: "backupBlock"
        visible: module.stats.backup.value !== ""
        width: module.width
        spacing: 7

        BackupHeading {
            width: parent.width
            value: module.stats.backup
        }
        BackupProgress {
            width: parent.width
            value: module.stats.progress
            color: module.colors[0] ?? "transparent"
        }
        OptionalStorageText {
            objectName: "backupBytes"
            width: Math.min(implicitWidth, parent.width)
            value: module.stats.bytes
        }
        OptionalStorageText {
            objectName: "backupDestination"
            width: Math.min(implicitWidth, parent.width)
            value: module.stats.destination
        }
    }
}
