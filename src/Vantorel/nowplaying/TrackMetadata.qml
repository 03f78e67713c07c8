import QtQuick
import Vantorel

// The title, and below it the non-empty parts of `subtitle` joined by " · ".
Column {
    id: metadata

    required property PlayingTrack track
    property var subtitle: []
    // The width both lines would take unwrapped.
    readonly property real idealWidth: Math.max(title.implicitWidth, line.implicitWidth)

    spacing: 3

    Text {
        id: title
        textFormat: Text.PlainText
        objectName: "trackTitle"
        width: metadata.width
        text: metadata.track.title
        color: Appearance.text
        font.pixelSize: 12
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        id: line
        textFormat: Text.PlainText
        objectName: "trackSubtitle"
        width: metadata.width
        text: metadata.track.subtitle(metadata.subtitle)
        color: Appearance.labelColor
        font.weight: Appearance.labelWeight
        font.pixelSize: 10
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
