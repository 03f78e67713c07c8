import QtQuick
import Vantorel

// A line of the backup block, hidden while its text is empty.
LiveText {
    visible: text !== ""
    secondary: true
    font.pixelSize: 10
    elide: Text.ElideRight
}
