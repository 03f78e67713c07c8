import QtQuick
import Vantorel

// Two rates over a split bar, each with its arrow and label: the leading rate grows leftwards
// in c1, the trailing one rightwards in c0, in the arrows and the bar alike.
Column {
    id: pair

    required property DisplayCell leading
    required property DisplayCell trailing
    required property DisplayCell bar
    property string leadingLabel
    property string trailingLabel
    property string leadingName
    property string trailingName
    property var colors: []

    Item {
        id: rates
        width: pair.width
        implicitHeight: Math.max(leadingText.implicitHeight, trailingText.implicitHeight)

        SymbolIcon {
            id: leadingArrow
            name: "arrow.up"
            color: pair.colors[1]
            width: 12
            height: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        LiveText {
            id: leadingText
            objectName: pair.leadingName
            value: pair.leading
            x: leadingArrow.width + 4
            width: Math.min(implicitWidth, rates.width / 2 - x - 2)
            anchors.verticalCenter: parent.verticalCenter
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
        }
        SymbolIcon {
            id: trailingArrow
            name: "arrow.down"
            color: pair.colors[0]
            width: 12
            height: 12
            anchors.right: trailingText.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
        }
        LiveText {
            id: trailingText
            objectName: pair.trailingName
            value: pair.trailing
            anchors.right: parent.right
            width: Math.min(implicitWidth, rates.width / 2 - trailingArrow.width - 6)
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignRight
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
        }
    }

    SplitBar {
        width: pair.width
        value: pair.bar
        colors: pair.colors
    }

    Item {
        width: pair.width
        implicitHeight: leadingLabelText.implicitHeight

        SecondaryLabel {
            id: leadingLabelText
            text: pair.leadingLabel
        }
        SecondaryLabel {
            anchors.right: parent.right
            text: pair.trailingLabel
        }
    }
}
