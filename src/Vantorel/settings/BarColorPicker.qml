import QtQuick
import QtQuick.Controls.Fusion
import Vantorel

// The bar palette picker: each palette's title with a swatch of its three colours, drawn for the
// appearance the window is shown in.
ChoicePicker {
    id: picker

    choices: SettingsChoices.barColors
    Accessible.name: qsTr("Bar colours")

    // 34 × 12: three dots 8 across at x = 1, 12 and 23, 2 from the top.
    component Swatch: Row {
        id: swatch

        required property string colorSet
        readonly property var colors: PanelLook.barColors(colorSet, Appearance.dark)

        width: 34
        height: 12
        leftPadding: 1
        topPadding: 2
        spacing: 3
        Repeater {
            model: swatch.colors
            Rectangle {
                required property color modelData
                width: 8
                height: 8
                radius: 4
                color: modelData
            }
        }
    }

    contentItem: Row {
        leftPadding: 8
        spacing: 8
        Swatch {
            anchors.verticalCenter: parent.verticalCenter
            colorSet: picker.currentValue ?? ""
        }
        Label {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: picker.displayText
            font: picker.font
        }
    }
    delegate: ItemDelegate {
        id: entry

        required property var modelData

        width: ListView.view ? ListView.view.width : implicitWidth
        highlighted: ListView.isCurrentItem
        Accessible.name: modelData.text
        contentItem: Row {
            spacing: 8
            Swatch {
                anchors.verticalCenter: parent.verticalCenter
                colorSet: entry.modelData.value
            }
            Label {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: entry.modelData.text
                font.pixelSize: 13
            }
        }
    }
}
