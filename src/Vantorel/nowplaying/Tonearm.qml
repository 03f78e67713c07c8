import QtQuick
import Vantorel

// The arm, swinging from the outer groove towards the label as the track advances; it moves
// with the progress clock.
Item {
    id: arm

    required property PlayingTrack track
    required property DisplayCell progressDate
    readonly property var pose: TurntableGeometry.tonearm(width, height, track.present
                                                          ? track.fraction(progressDate.value)
                                                          : 0)

    Accessible.ignored: true

    Image {
        objectName: "tonearmImage"
        x: arm.pose.x
        y: arm.pose.y
        width: arm.pose.width
        height: arm.pose.height
        sourceSize: Qt.size(Math.ceil(arm.pose.width), Math.ceil(arm.pose.height))
        source: "qrc:/Vantorel/TurntableArm.svg"
        smooth: true
        transform: Rotation {
            origin.x: arm.pose.originX
            origin.y: arm.pose.originY
            angle: arm.pose.rotation
        }
    }
}
