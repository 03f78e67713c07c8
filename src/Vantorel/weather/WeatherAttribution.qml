import QtQuick
import Vantorel

// The weather service's mark, linking to its site, and its licence page.
Row {
    id: attribution

    required property WeatherModel model

    spacing: 6
    opacity: Appearance.dark ? 0.55 : 0.25

    Text {
        textFormat: Text.PlainText
        objectName: "serviceMark"
        text: "Open-Meteo"
        color: Appearance.text
        font.pixelSize: 10
        font.weight: Font.DemiBold
        Accessible.name: text
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: Qt.openUrlExternally(attribution.model.serviceLink)
        }
    }
    Text {
        textFormat: Text.PlainText
        objectName: "legalLink"
        text: qsTr("Other data sources")
        color: Appearance.text
        font.pixelSize: 10
        font.underline: true
        Accessible.role: Accessible.Link
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: Qt.openUrlExternally(attribution.model.legalLink)
        }
    }
}
