import QtQuick
import Vantorel

// Previous, play/pause and next; skipping is off while the player forbids it.
Row {
    id: controls

    required property PlayingTrack track
    property real skipSize: 28

    TrackButton {
        objectName: "previousButton"
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: controls.skipSize
        implicitHeight: controls.skipSize
        symbolSize: Math.min(16, controls.skipSize - 6)
        symbol: "backward.end.fill"
        label: qsTr("Previous track")
        enabled: !controls.track.prohibitsSkip
        onPressed: controls.track.previous()
    }
    PlayButton {
        anchors.verticalCenter: parent.verticalCenter
        track: controls.track
    }
    TrackButton {
        objectName: "nextButton"
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: controls.skipSize
        implicitHeight: controls.skipSize
        symbolSize: Math.min(16, controls.skipSize - 6)
        symbol: "forward.end.fill"
        label: qsTr("Next track")
        enabled: !controls.track.prohibitsSkip
        onPressed: controls.track.next()
    }
}
