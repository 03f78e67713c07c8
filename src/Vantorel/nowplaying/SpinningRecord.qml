import QtQuick
import Vantorel

// The record turning once every 1.8 s while the track plays, under its still shine.
Item {
    id: record

    required property PlayingTrack track
    property bool playing: false
    property bool motion: true

    Accessible.ignored: true

    RecordTurn {
        id: turn
        playing: record.playing
        motion: record.motion
    }
    RecordView {
        objectName: "recordDisc"
        anchors.fill: parent
        track: record.track
        rotation: turn.angle
    }
    RecordShine {
        anchors.fill: parent
    }
}
