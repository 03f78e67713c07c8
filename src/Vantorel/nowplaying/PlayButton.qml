import QtQuick
import Vantorel

// Play or pause, on a faint circle.
TrackButton {
    id: play

    required property PlayingTrack track

    objectName: "playButton"
    implicitWidth: 30
    implicitHeight: 30
    symbol: track.playing ? "pause.fill" : "play.fill"
    label: track.playing ? qsTr("Pause") : qsTr("Play")
    symbolSize: 14
    onPressed: play.track.toggle()

    Rectangle {
        z: -1
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(Appearance.text.r, Appearance.text.g, Appearance.text.b, 0.1)
    }
}
