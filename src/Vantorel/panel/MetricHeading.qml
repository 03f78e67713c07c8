import QtQuick
import Vantorel

// A measurement's title with its live value at the trailing edge, on one baseline.
Item {
    id: heading

    required property string title
    required property DisplayCell value

    implicitHeight: Math.max(label.implicitHeight, reading.implicitHeight)

    Text {
        id: label
        textFormat: Text.PlainText
        text: heading.title
        color: Appearance.text
        font.pixelSize: 12
        width: Math.min(implicitWidth, heading.width - reading.implicitWidth - 4)
        elide: Text.ElideRight
    }
    LiveText {
        id: reading
        objectName: "reading"
        value: heading.value
        anchors.right: parent.right
        anchors.baseline: label.baseline
        font.weight: Font.DemiBold
    }
}
