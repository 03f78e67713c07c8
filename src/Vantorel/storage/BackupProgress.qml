import QtQuick
import Vantorel

// The backup's fraction as a meter, only while a backup runs.
MeterView {
    id: progress

    required property DisplayCell value
    property color color

    readonly property var fraction: value.value
    readonly property bool shown: fraction !== undefined && fraction !== null

    objectName: "backupProgress"
    visible: shown
    height: 12
    fractions: shown ? [fraction] : []
    colors: [color]
    Accessible.ignored: !shown
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Backup progress")
    Accessible.description: shown ? Formatting.percent(fraction) : ""
}
