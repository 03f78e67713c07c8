import QtQuick
import Vantorel

// Two half meters growing outwards from a divider in the middle: the first fraction leftwards in
// the second colour, the second rightwards in the first colour.
Item {
    id: bar

    required property DisplayCell value
    property var colors: []

    readonly property var fractions: value.value
    readonly property real half: MeterMetrics.splitHalfWidth(width)

    implicitHeight: 18
    height: 18
    Accessible.ignored: true

    MeterView {
        objectName: "leading"
        x: 0
        width: bar.half
        height: 12
        anchors.verticalCenter: parent.verticalCenter
        fractions: [bar.fractions[0]]
        colors: [bar.colors[1]]
        trailing: true
    }
    Rectangle {
        objectName: "divider"
        x: bar.half + 2
        width: 2
        height: 18
        color: Appearance.accent
    }
    MeterView {
        objectName: "trailing"
        x: bar.half + 6
        width: bar.half
        height: 12
        anchors.verticalCenter: parent.verticalCenter
        fractions: [bar.fractions[1]]
        colors: [bar.colors[0]]
    }
}
