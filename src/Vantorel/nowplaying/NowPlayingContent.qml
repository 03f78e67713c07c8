import QtQuick
import Vantorel

// The rows of one style, top to bottom, and the note when the player may not be controlled.
Column {
    id: content

    required property PlayingTrack track
    property string style: "compact"
    required property DisplayCell progressDate
    property var colors: []

    spacing: 10

    Loader {
        objectName: "styleRows"
        width: content.width
        sourceComponent: {
            switch (content.style) {
            case "artworkFirst":
                return artworkFirst
            case "oneLine":
                return oneLine
            case "turntable":
                return turntable
            }
            return compact
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "permissionNote"
        width: content.width
        visible: content.track.permissionDenied
        text: qsTr("Playback access off — enable Automation in System Settings")
        wrapMode: Text.Wrap
        color: Appearance.labelColor
        font.weight: Appearance.labelWeight
        font.pixelSize: 10
    }

    // Qt 6.4's Loader cannot create bound components, so the components below reach the
    // outer ids unbound, which qmllint does not follow; view tests fail on their load warnings.
    // qmllint disable unqualified
    Component {
        id: compact
        Column {
            spacing: 10
            Row {
                width: parent.width
                spacing: 12
                TrackArtwork {
                    width: 48
                    height: 48
                    radius: 8
                    track: content.track
                    anchors.verticalCenter: parent.verticalCenter
                }
                TrackMetadata {
                    width: parent.width - 60
                    track: content.track
                    subtitle: [content.track.artist, content.track.appName]
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            PlaybackProgress {
                width: parent.width
                meterHeight: 6
                track: content.track
                progressDate: content.progressDate
                colors: content.colors
            }
            ControlsRow {
                anchors.horizontalCenter: parent.horizontalCenter
                track: content.track
                skipSize: 28
                spacing: 20
            }
        }
    }
    Component {
        id: artworkFirst
        Column {
            spacing: 10
            TrackArtwork {
                width: parent.width
                height: 150
                radius: 12
                track: content.track
            }
            TrackMetadata {
                width: parent.width
                track: content.track
                subtitle: [content.track.artist, content.track.album]
            }
            PlaybackProgress {
                width: parent.width
                meterHeight: 12
                track: content.track
                progressDate: content.progressDate
                colors: content.colors
            }
            ControlsRow {
                anchors.horizontalCenter: parent.horizontalCenter
                track: content.track
                skipSize: 28
                spacing: 20
            }
        }
    }
    Component {
        id: oneLine
        Column {
            spacing: 10
            Item {
                width: parent.width
                implicitHeight: Math.max(lineTitle.implicitHeight, lineApp.implicitHeight)
                Text {
                    id: lineTitle
                    textFormat: Text.PlainText
                    objectName: "trackTitle"
                    width: Math.min(implicitWidth, parent.width - lineApp.implicitWidth - 4)
                    text: content.track.title
                    color: Appearance.text
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: lineApp
                    textFormat: Text.PlainText
                    objectName: "appName"
                    anchors.right: parent.right
                    anchors.baseline: lineTitle.baseline
                    width: Math.min(implicitWidth, parent.width - 4)
                    text: content.track.appName
                    color: Appearance.labelColor
                    font.weight: Appearance.labelWeight
                    font.pixelSize: 10
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "trackSubtitle"
                width: parent.width
                text: content.track.artist
                color: Appearance.labelColor
                font.weight: Appearance.labelWeight
                font.pixelSize: 10
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                width: parent.width
                spacing: 8
                PlayButton {
                    id: linePlay
                    track: content.track
                    anchors.verticalCenter: parent.verticalCenter
                }
                PlaybackProgress {
                    width: parent.width - linePlay.width - 8
                    anchors.verticalCenter: parent.verticalCenter
                    meterHeight: 6
                    oneLine: true
                    track: content.track
                    progressDate: content.progressDate
                    colors: content.colors
                }
            }
        }
    }
    Component {
        id: turntable
        Column {
            spacing: 10
            TurntableRow {
                width: parent.width
                spacing: 8
                TurntableDeck {
                    track: content.track
                    progressDate: content.progressDate
                }
                Item {
                    implicitWidth: Math.max(deckMetadata.idealWidth, deckControls.implicitWidth)
                    implicitHeight: deckColumn.height
                    Column {
                        id: deckColumn
                        width: parent.width
                        spacing: 10
                        TrackMetadata {
                            id: deckMetadata
                            width: parent.width
                            track: content.track
                            subtitle: [content.track.artist, content.track.appName]
                        }
                        ControlsRow {
                            id: deckControls
                            track: content.track
                            skipSize: 22
                            spacing: 6
                        }
                    }
                }
            }
            PlaybackProgress {
                width: parent.width
                meterHeight: 6
                track: content.track
                progressDate: content.progressDate
                colors: content.colors
            }
        }
    }
    // qmllint enable unqualified
}
