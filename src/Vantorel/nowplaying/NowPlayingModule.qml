import QtQuick
import Vantorel

// Now Playing: the current track in the chosen style while the model's service has one (the
// shown track is absent without a service).
Item {
    id: module

    required property NowPlayingModel model
    property string style: "compact"
    property var colors: []

    readonly property bool shown: model.track.present

    implicitHeight: shown ? content.implicitHeight : 0

    NowPlayingContent {
        id: content
        objectName: "nowPlayingContent"
        width: module.width
        visible: module.shown
        track: module.model.track
        style: module.style
        progressDate: module.model.progressDate
        colors: module.colors
    }
}
