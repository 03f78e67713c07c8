import QtQuick
import Vantorel

// The record on its deck with the arm over it; one accessibility element.
Item {
    id: deck

    required property PlayingTrack track
    required property DisplayCell progressDate
    readonly property real diameter: width / 1.3

    objectName: "turntableDeck"
    Accessible.role: Accessible.Graphic
    Accessible.name: track.playing ? qsTr("Turntable, playing") : qsTr("Turntable, paused")

    SpinningRecord {
        x: 0
        y: (deck.height - deck.diameter) / 2
        width: deck.diameter
        height: deck.diameter
        track: deck.track
        playing: deck.track.playing
        motion: !Appearance.reduceMotion
    }
    Tonearm {
        anchors.fill: parent
        track: deck.track
        progressDate: deck.progressDate
    }
}
