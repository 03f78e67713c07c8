import QtQuick
import QtQuick.Controls
import Vantorel

// The IPv6 address on one line, shortened in the middle with the whole address on hover; nothing
// at all (no empty line) without one.
Text {
    id: address

    required property DisplayCell value

    objectName: "ipv6"
    text: value.value
    visible: text !== ""
    color: Appearance.labelColor
    font.weight: Appearance.labelWeight
    font.pixelSize: 10
    font.family: "monospace"
    elide: Text.ElideMiddle
    maximumLineCount: 1

    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: address.text
    ToolTip.delay: 500
}
