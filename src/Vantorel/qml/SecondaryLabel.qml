import QtQuick
import Vantorel

// A fixed label in the secondary look.
Text {
    color: Appearance.labelColor
    font.weight: Appearance.labelWeight
    font.pixelSize: 10
}
