import QtQuick
import Vantorel

// One cell's text, in a font whose digits have one width. With `secondary`, it takes the
// secondary look of labels.
Text {
    textFormat: Text.PlainText
    required property DisplayCell value
    property bool secondary: false

    text: value.value
    color: secondary ? Appearance.labelColor : Appearance.text
    font.weight: secondary ? Appearance.labelWeight : Font.Normal
    font.family: Appearance.digitFamily
    font.pixelSize: 12
}
