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
        property point moved

        function translation(mouse) {
            const point = mapToGlobal(mouse.x, mouse.y)
            return Qt.point(point.x - start.x, point.y - start.y)
        }

        function finish() {
            if (!strip.dragging)
                return
            strip.resized(moved.x, moved.y, true)
            strip.dragging = false
        }

        onPressed: mouse => {
            start = mapToGlobal(mouse.x, mouse.y)
            strip.dragging = false
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return
            const now = translation(mouse)
            if (!strip.dragging && Math.hypot(now.x, now.y) < 1)
                return
            moved = now
            strip.dragging = true
            strip.resized(moved.x, moved.y, false)
        }
        onReleased: mouse => {
            if (strip.dragging)
                moved = translation(mouse)
            area.finish()
        }
        // The grab was taken away (a popup, a window manager's grab): the drag ends where the
        // pointer was last seen, as if released there, so the panel is not left held open.
        onCanceled: area.finish()

        onDoubleClicked: {
            if (strip.resettable)
                strip.reset()
        }
    }
}
