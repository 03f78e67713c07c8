import QtQuick
import Vantorel

// The share of the track played as a meter, with the elapsed and the remaining time; redrawn on
// each tick of the progress clock. The one-line form has the elapsed time beside the meter.
Item {
    id: progress

    required property PlayingTrack track
    required property DisplayCell progressDate
    property real meterHeight: 6
    property bool oneLine: false
    property var colors: []

    // `present` changes with every new track, so these follow the track as well as the clock.
    readonly property real at: progressDate.value
    readonly property real fraction: track.present ? track.fraction(at) : 0
    readonly property string elapsed: track.present ? track.elapsedText(at) : ""

    implicitHeight: oneLine ? Math.max(meterHeight, lineElapsed.implicitHeight)
                            : meterHeight + 4 + times.implicitHeight
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Playback progress")

    MeterView {
        objectName: "progressMeter"
        width: progress.oneLine ? progress.width - lineElapsed.width - 6 : progress.width
        height: progress.meterHeight
        y: progress.oneLine ? (progress.height - height) / 2 : 0
        fractions: [progress.fraction]
        colors: [progress.colors[0]]
    }
    Text {
        id: lineElapsed
        textFormat: Text.PlainText
        objectName: "elapsedText"
        visible: progress.oneLine
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        // Only the shown form's times follow the clock: a hidden text is laid out all the same.
        text: progress.oneLine ? progress.elapsed : ""
        color: Appearance.labelColor
        font.weight: Appearance.labelWeight
        font.pixelSize: 10
    }
    Item {
        id: times
        visible: !progress.oneLine
        y: progress.meterHeight + 4
        width: progress.width
        implicitHeight: elapsedTime.implicitHeight
        Text {
            id: elapsedTime
            textFormat: Text.PlainText
            objectName: "elapsedText"
            text: progress.oneLine ? "" : progress.elapsed
            color: Appearance.labelColor
            font.weight: Appearance.labelWeight
            font.pixelSize: 10
        }
        Text {
            textFormat: Text.PlainText
            objectName: "remainingText"
            anchors.right: parent.right
            text: !progress.oneLine && progress.track.present
                  ? progress.track.remainingText(progress.at) : ""
            color: Appearance.labelColor
            font.weight: Appearance.labelWeight
            font.pixelSize: 10
        }
    }
}
