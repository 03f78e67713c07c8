import QtQuick
import Vantorel

// A thin scroll bar at the edge of one of the panel's flickables: shown while the content
// overflows, its handle follows the view and can be dragged. Declared beside the flickable with
// `parent` set to it, so it stays put while the content moves.
Item {
    id: bar

    required property Flickable flickable
    property bool vertical: true
    // Switched off, the bar is not shown even when the content overflows.
    property bool active: true

    readonly property real ratio: vertical ? flickable.visibleArea.heightRatio
                                           : flickable.visibleArea.widthRatio
    readonly property real position: vertical ? flickable.visibleArea.yPosition
                                              : flickable.visibleArea.xPosition
    readonly property real length: vertical ? height : width

    objectName: "scrollBar"
    visible: active && ratio > 0 && ratio < 1
    x: vertical ? flickable.width - width : 0
    y: vertical ? 0 : flickable.height - height
    width: vertical ? 8 : flickable.width
    height: vertical ? flickable.height : 8
    z: 1

    Rectangle {
        id: handle
        objectName: "scrollHandle"
        readonly property real span: Math.max(bar.ratio * bar.length, 16)
        x: bar.vertical ? 2 : bar.position * (bar.length - span) / Math.max(1 - bar.ratio, 0.0001)
        y: bar.vertical ? bar.position * (bar.length - span) / Math.max(1 - bar.ratio, 0.0001) : 2
        width: bar.vertical ? 4 : span
        height: bar.vertical ? span : 4
        radius: 2
        color: Appearance.text
        opacity: drag.pressed || drag.containsMouse ? 0.55 : 0.3
    }
    MouseArea {
        id: drag
        anchors.fill: parent
        hoverEnabled: true
        property real grabbed: 0

        // Where the handle's start goes for a pointer at `along`, as a share of the scroll range.
        function scrollTo(along) {
            const free = bar.length - handle.span
            const share = free > 0 ? Math.min(Math.max((along - grabbed) / free, 0), 1) : 0
            if (bar.vertical)
                bar.flickable.contentY = bar.flickable.originY
                        + share * (bar.flickable.contentHeight - bar.flickable.height)
            else
                bar.flickable.contentX = bar.flickable.originX
                        + share * (bar.flickable.contentWidth - bar.flickable.width)
        }
        onPressed: (mouse) => {
            const along = bar.vertical ? mouse.y : mouse.x
            const start = bar.vertical ? handle.y : handle.x
            // Pressed on the handle, it keeps its place under the pointer; elsewhere its middle
            // jumps there.
            grabbed = along >= start && along <= start + handle.span ? along - start
                                                                     : handle.span / 2
            scrollTo(along)
        }
        onPositionChanged: (mouse) => {
            if (pressed)
                scrollTo(bar.vertical ? mouse.y : mouse.x)
        }
    }
}
