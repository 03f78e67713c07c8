import QtQuick
import Vantorel

// Upload and download rates over a split bar, then the connection kind and addresses. Upload is
// c1 and download c0, in the arrows and the bar alike.
Column {
    id: module

    required property QtObject stats
    property var colors: []

    spacing: 10

    Item {
        id: rates
        width: module.width
        implicitHeight: Math.max(up.implicitHeight, down.implicitHeight)

        SymbolIcon {
            id: upArrow
            name: "arrow.up"
            color: module.colors[1]
            width: 12
            height: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        LiveText {
            id: up
            objectName: "upRate"
            value: module.stats.up
            x: upArrow.width + 4
            width: Math.min(implicitWidth, rates.width / 2 - x - 2)
            anchors.verticalCenter: parent.verticalCenter
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
        }
        SymbolIcon {
            id: downArrow
            name: "arrow.down"
            color: module.colors[0]
            width: 12
            height: 12
            anchors.right: down.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
        }
        LiveText {
            id: down
            objectName: "downRate"
            value: module.stats.down
            anchors.right: parent.right
            width: Math.min(implicitWidth, rates.width / 2 - downArrow.width - 6)
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
        }
    }

    SplitBar {
        width: module.width
        value: module.stats.bar
        colors: module.colors
    }

    Item {
        width: module.width
        implicitHeight: uploadLabel.implicitHeight

        SecondaryLabel {
            id: uploadLabel
            text: qsTr("Upload")
        }
        SecondaryLabel {
            anchors.right: parent.right
            text: qsTr("Download")
        }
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
