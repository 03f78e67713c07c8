import QtQuick
import Vantorel

// One day's low-high span on the axis shared by all days: a faint track and a gradient capsule,
// never narrower than 2.
Item {
    id: range

    property real start: 0
    property real fraction: 1
    property var colors: []

    implicitHeight: 6
    clip: true
    // Painted once into a layer that the panel's fade-in then only blends: a gradient painted at
    // each step of the fade leaves a colour table per opacity, 12 KB each, in the renderer's cache
    // for the program's life.
    layer.enabled: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b, 0.13)
    }
    Rectangle {
        objectName: "rangeBar"
        x: range.start * range.width
        width: Math.max(range.fraction * range.width, 2)
        height: range.height
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: range.colors[0] ?? Appearance.accent
            }
            GradientStop {
                position: 1
                color: range.colors[1] ?? Appearance.accent
            }
        }
    }
}
