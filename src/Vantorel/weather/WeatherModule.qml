pragma ComponentBehavior: Bound

import QtQuick
import Vantorel

// The Weather module: the banner, then the weather in the chosen style (now with the next hours
// and days, now with the next hours, or a glance with the next rain), its age and the service's
// attribution.
Column {
    id: module

    required property WeatherModel model
    property string style: "hoursAndDays"
    property var colors: []
    readonly property color iconColor: colors[1] ?? Appearance.accent

    spacing: 12

    SecondaryLabel {
        objectName: "weatherBanner"
        visible: module.model.banner !== ""
        width: module.width
        text: module.model.banner
        wrapMode: Text.Wrap
    }

    Column {
        objectName: "weatherContent"
        visible: module.model.showsContent
        width: module.width
        spacing: module.style === "glance" ? 7 : 12

        // The current conditions.
        Item {
            objectName: "weatherNow"
            visible: module.style !== "glance"
            width: parent.width
            implicitHeight: now.implicitHeight

            Column {
                id: now
                spacing: 3
                Text {
                    textFormat: Text.PlainText
                    objectName: "weatherTemperature"
                    text: module.model.temperature
                    color: Appearance.text
                    font.pixelSize: 26
                    font.weight: Font.Light
                }
                Text {
                    textFormat: Text.PlainText
                    text: module.model.conditionName
                    color: Appearance.text
                    font.pixelSize: 12
                }
                SecondaryLabel {
                    text: module.model.highLow
                }
            }
            SymbolIcon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                name: module.model.conditionSymbol
                color: module.iconColor
                Accessible.name: module.model.conditionName
            }
        }

        // The next hours.
        Row {
            id: hours
            objectName: "weatherHours"
            visible: module.style !== "glance"
            width: parent.width
            spacing: 4
            Accessible.role: Accessible.Grouping

            Repeater {
                model: module.model.hours

                Column {
                    id: cell
                    objectName: "weatherHour"
                    required property var modelData
                    width: (hours.width - hours.spacing * 4) / 5
                    spacing: 6

                    SecondaryLabel {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: cell.modelData.time
                    }
                    SymbolIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 14
                        height: 14
                        name: cell.modelData.symbol
                        color: module.iconColor
                        Accessible.name: cell.modelData.name
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: cell.modelData.temperature
                        color: Appearance.text
                        font.pixelSize: 10
                    }
                }
            }
        }

        // The days with their ranges on one axis.
        Column {
            objectName: "weatherDays"
            visible: module.style === "hoursAndDays"
            width: parent.width
            spacing: 9

            Repeater {
                model: module.model.days

                Row {
                    id: day
                    objectName: "weatherDay"
                    required property var modelData
                    width: parent.width
                    spacing: 6
                    height: 14

                    Text {
                        textFormat: Text.PlainText
                        width: 30
                        anchors.verticalCenter: parent.verticalCenter
                        text: day.modelData.weekday
                        color: Appearance.text
                        font.pixelSize: 10
                    }
                    SymbolIcon {
                        width: 18
                        height: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: day.modelData.symbol
                        color: module.iconColor
                        Accessible.name: day.modelData.name
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: 28
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        text: day.modelData.low
                        color: Appearance.text
                        font.pixelSize: 10
                    }
                    WeatherRange {
                        width: day.width - 30 - 18 - 28 - 28 - 4 * day.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        start: day.modelData.start
                        fraction: day.modelData.width
                        colors: [module.colors[1], module.colors[2]]
                        Accessible.name: day.modelData.rangeLabel
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: 28
                        anchors.verticalCenter: parent.verticalCenter
                        horizontalAlignment: Text.AlignRight
                        text: day.modelData.high
                        color: Appearance.text
                        font.pixelSize: 10
                    }
                }
            }
        }

        // The glance: now, the day's range and feel, and the next rain.
        Column {
            objectName: "weatherGlance"
            visible: module.style === "glance"
            width: parent.width
            spacing: 7

            Row {
                spacing: 6
                SymbolIcon {
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: module.model.conditionSymbol
                    color: module.iconColor
                    Accessible.name: module.model.conditionName
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: module.model.temperature + " " + module.model.conditionName
                    color: Appearance.text
                    font.pixelSize: 12
                }
            }
            SecondaryLabel {
                text: module.model.feelsLike
            }
            Text {
                textFormat: Text.PlainText
                objectName: "noRain"
                visible: !module.model.rainExpected
                text: qsTr("No rain expected")
                color: Appearance.text
                font.pixelSize: 10
            }
            Column {
                objectName: "rainLine"
                visible: module.model.rainExpected
                width: parent.width
                spacing: 4
                Item {
                    width: parent.width
                    implicitHeight: from.implicitHeight
                    Text {
                        id: from
                        textFormat: Text.PlainText
                        text: module.model.rainFrom
                        color: Appearance.text
                        font.pixelSize: 10
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "rainChance"
                        anchors.right: parent.right
                        text: module.model.rainChance
                        color: Appearance.text
                        font.pixelSize: 10
                    }
                }
                MeterView {
                    width: parent.width
                    height: 6
                    fractions: [module.model.rainFraction]
                    colors: [Appearance.weatherRain]
                    trailing: false
                }
            }
        }

        WeatherAge {
            text: module.model.age
        }
    }

    WeatherAttribution {
        visible: module.model.showsAttribution
        model: module.model
    }
}
