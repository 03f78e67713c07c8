import QtQuick
import Vantorel

// A coloured dot and a live text naming what that colour shows.
Row {
    id: item

    required property DisplayCell value
    property color color

    spacing: 3

    Rectangle {
        width: 5
        height: 5
        radius: 2.5
        color: item.color
        anchors.verticalCenter: parent.verticalCenter
    }
    LiveText {
        value: item.value
        secondary: true
        font.pixelSize: 10
        anchors.verticalCenter: parent.verticalCenter
    }
}
