import QtQuick
import Vantorel

// A capsule meter: a faint track with coloured segments laid end to end from one side. Only a
// segment whose frame changed moves, over 0.08 s, and not at all under reduce motion.
Item {
    id: meter

    property var fractions: []
    property var colors: []
    property bool trailing: false

    readonly property var frames: ViewSupport.segmentFrames(fractions, width, trailing)
    readonly property bool ownCapsules: ViewSupport.segmentRadius(frames.length, height) > 0
    readonly property bool animated: !Appearance.reduceMotion && Window.window !== null

    Accessible.ignored: true
    clip: true

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b,
                       ViewSupport.trackOpacity(Appearance.increasedContrast))
    }

    Repeater {
        model: meter.frames.length

        // The segment's frame clips a capsule the size of the meter, so a segment at either end
        // is rounded like the meter and one in the middle has square ends.
        Item {
            objectName: "segment"
            required property int index
            readonly property color color: meter.colors[index] ?? "transparent"

            x: meter.frames[index].x
            width: meter.frames[index].width
            height: meter.height
            clip: !meter.ownCapsules

            Behavior on x {
                enabled: meter.animated
                NumberAnimation { duration: 80; easing.type: Easing.InOutQuad }
            }
            Behavior on width {
                enabled: meter.animated
                NumberAnimation { duration: 80; easing.type: Easing.InOutQuad }
            }

            Rectangle {
                x: meter.ownCapsules ? 0 : -parent.x
                width: meter.ownCapsules ? parent.width : meter.width
                height: parent.height
                radius: height / 2
                color: parent.color
            }
        }
    }
}
