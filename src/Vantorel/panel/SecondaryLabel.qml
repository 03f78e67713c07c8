import QtQuick
import Vantorel

// A fixed label in the secondary look.
Text {
    textFormat: Text.PlainText
    color: Appearance.labelColor
    font.weight: Appearance.labelWeight
    font.pixelSize: 10
}
