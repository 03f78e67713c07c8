import QtQuick
import Vantorel

// Upload and download rates over a split bar, then the connection kind and addresses. Upload is
// c1 and download c0, in the arrows and the bar alike.
Column {
    id: module

    required property NetworkStats stats
    property var colors: []

    spacing: 10

    RatePair {
        width: module.width
        spacing: module.spacing
        leading: module.stats.up
        trailing: module.stats.down
        bar: module.stats.bar
        leadingLabel: qsTr("Upload")
        trailingLabel: qsTr("Download")
        leadingName: "upRate"
        trailingName: "downRate"
        colors: module.colors
    }

    Item {
        width: module.width
        implicitHeight: kind.implicitHeight + 4

        LiveText {
            id: kind
            objectName: "kind"
            y: 4
            value: module.stats.kind
            font.pixelSize: 10
            width: Math.min(implicitWidth, parent.width - ipv4.implicitWidth - 4)
            elide: Text.ElideRight
        }
        TextEdit {
            id: ipv4
            objectName: "ipv4"
            anchors.right: parent.right
            anchors.baseline: kind.baseline
            text: module.stats.ipv4.value
            readOnly: true
            selectByMouse: true
            color: Appearance.text
            font.pixelSize: 10
        }
    }

    IPv6Text {
        width: module.width
        value: module.stats.ipv6
    }
}
