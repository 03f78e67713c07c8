import QtQuick

// An invisible strip that resizes the frameless panel. It reports the total pointer movement
// since the drag began, in global coordinates: on every move, then once more when the drag ends.
Item {
    id: strip

    property int cursor: Qt.ArrowCursor
    property bool resettable: false
    property bool dragging: false

    signal resized(real dx, real dy, bool done)
    signal reset

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        cursorShape: strip.cursor

        property point start

        function translation(mouse) {
            const point = mapToGlobal(mouse.x, mouse.y)
            return Qt.point(point.x - start.x, point.y - start.y)
        }

        onPressed: mouse => {
            start = mapToGlobal(mouse.x, mouse.y)
            strip.dragging = false
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return
            const moved = translation(mouse)
            if (!strip.dragging && Math.hypot(moved.x, moved.y) < 1)
                return
            strip.dragging = true
            strip.resized(moved.x, moved.y, false)
        }
        onReleased: mouse => {
            if (!strip.dragging)
                return
            const moved = translation(mouse)
            strip.resized(moved.x, moved.y, true)
            strip.dragging = false
        }
        onDoubleClicked: {
            if (strip.resettable)
                strip.reset()
        }
    }
}
