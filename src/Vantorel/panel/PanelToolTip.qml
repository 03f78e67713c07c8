import QtQuick
import Vantorel

// The text a control shows below itself once the pointer has rested on it for `delay` ms. While
// shown it is drawn in the top item of the window, so that no neighbour covers it, and it is kept
// inside the window.
Item {
    id: tip

    required property Item owner
    property string text
    // Whether the pointer rests on the owner now.
    property bool hovered: false
    property int delay: 700

    property bool waited: false
    readonly property bool shown: hovered && waited && text !== ""
    readonly property Item host: shown ? topmost(owner) : owner
    readonly property point below: host.mapFromItem(owner, 0, owner.height + 4)

    function topmost(item) {
        let top = item
        while (top.parent)
            top = top.parent
        return top
    }

    objectName: "toolTip"
    parent: host
    visible: shown
    z: 1000
    width: Math.min(label.implicitWidth + 12, host.width - 8)
    height: label.implicitHeight + 8
    x: Math.max(4, Math.min(below.x, host.width - width - 4))
    // Above the owner when there is no room below it.
    y: below.y + height <= host.height - 4 ? below.y : below.y - owner.height - height - 8
    Accessible.role: Accessible.ToolTip
    Accessible.name: text

    onHoveredChanged: {
        waited = false
        if (hovered)
            wait.restart()
        else
            wait.stop()
    }

    Timer {
        id: wait
        interval: tip.delay
        onTriggered: tip.waited = true
    }
    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Appearance.window
        border.color: Qt.rgba(Appearance.text.r, Appearance.text.g, Appearance.text.b, 0.25)
    }
    Text {
        id: label
        textFormat: Text.PlainText
        x: 6
        y: 4
        width: tip.width - 12
        text: tip.text
        color: Appearance.text
        font.pixelSize: 12
        elide: Text.ElideMiddle
    }
}
