import QtQuick
import Vantorel

// The IPv6 address on one line, selectable; shortened in the middle when it does not fit, whole
// while the pointer rests on it (for selecting) and in its hover tooltip; nothing at all (no
// empty line) without one.
TextInput {
    id: address

    required property DisplayCell value
    readonly property string full: value.value

    objectName: "ipv6"
    text: hover.hovered || activeFocus ? full : shortened.elidedText
    visible: full !== ""
    readOnly: true
    selectByMouse: true
    clip: true
    color: Appearance.labelColor
    selectionColor: Appearance.accent
    font.weight: Appearance.labelWeight
    font.pixelSize: 10
    font.family: "monospace"

    TextMetrics {
        id: shortened
        font: address.font
        text: address.full
        elide: Text.ElideMiddle
        elideWidth: address.width
    }
    HoverHandler {
        id: hover
    }
    PanelToolTip {
        owner: address
        text: address.full
        hovered: hover.hovered
        delay: 500
    }
}
