import QtQuick
import QtQuick.Controls.Fusion
import Vantorel

// A note under a section: caption size, secondary colour.
Label {
    textFormat: Text.PlainText
    required property string note

    text: note
    width: parent ? parent.width : implicitWidth
    wrapMode: Text.WordWrap
    font.pixelSize: 10
    color: Appearance.secondaryText
}
