import QtQuick
import Vantorel

// The track's cover filling the space it is given, or a note symbol where there is none.
Item {
    id: artwork

    required property PlayingTrack track
    property real radius: 0

    objectName: "trackArtwork"
    Accessible.role: Accessible.Graphic
    Accessible.name: track.hasArtwork ? qsTr("Album artwork") : qsTr("No album artwork")

    ArtworkImage {
        anchors.fill: parent
        visible: artwork.track.hasArtwork
        track: artwork.track
        radius: artwork.radius
    }
    Rectangle {
        anchors.fill: parent
        visible: !artwork.track.hasArtwork
        radius: artwork.radius
        color: Qt.rgba(Appearance.text.r, Appearance.text.g, Appearance.text.b, 0.1)
        SymbolIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: "music.note"
            color: Appearance.secondaryText
        }
    }
}
