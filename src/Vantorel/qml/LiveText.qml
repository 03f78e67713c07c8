import QtQuick
import Vantorel

// One cell's text. With `secondary`, it takes the secondary look of labels.
Text {
    required property DisplayCell value
    property bool secondary: false

    text: value.value
    color: secondary ? Appearance.labelColor : Appearance.text
    font.weight: secondary ? Appearance.labelWeight : Font.Normal
    font.pixelSize: 12
}
