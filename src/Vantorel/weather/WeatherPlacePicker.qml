pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Fusion
import Vantorel

// Where the weather is for: the location service, or a place found by name. The matches appear
// as the user types; choosing one stores it.
Column {
    id: picker

    required property PlaceSearch places

    width: parent ? parent.width : implicitWidth
    spacing: 6

    SettingsRow {
        title: qsTr("Weather place")
        description: picker.places.chosen !== "" ? picker.places.chosen
                                                 : qsTr("Your location")

        Button {
            objectName: "useMyLocation"
            text: qsTr("Use my location")
            font.pixelSize: 13
            enabled: picker.places.chosen !== ""
            onClicked: picker.places.useMyLocation()
        }
    }
    TextField {
        objectName: "placeSearch"
        width: parent.width
        font.pixelSize: 13
        placeholderText: qsTr("Search for a place")
        placeholderTextColor: Appearance.secondaryText
        text: picker.places.text
        onTextEdited: picker.places.text = text
        Accessible.name: qsTr("Search for a weather place")
        Keys.onDownPressed: matches.forceActiveFocus()
    }
    ListView {
        id: matches
        objectName: "placeMatches"
        width: parent.width
        height: contentHeight
        visible: count > 0
        interactive: false
        keyNavigationEnabled: true
        activeFocusOnTab: count > 0
        model: picker.places.matches
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Places found")

        delegate: ItemDelegate {
            id: match
            required property int index
            required property var modelData

            objectName: "placeMatch"
            width: ListView.view.width
            highlighted: matches.activeFocus && ListView.isCurrentItem
            text: modelData.detail !== "" ? modelData.name + " — " + modelData.detail
                                          : modelData.name
            font.pixelSize: 13
            // The style's own label reads markup; a place name from the service is shown as
            // written.
            contentItem: Text {
                textFormat: Text.PlainText
                text: match.text
                font: match.font
                color: match.highlighted ? match.palette.highlightedText : match.palette.text
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
            Accessible.name: text
            onClicked: picker.places.choose(index)
        }
        Keys.onReturnPressed: picker.places.choose(currentIndex)
    }
    Label {
        textFormat: Text.PlainText
        visible: picker.places.failed
        text: qsTr("No places could be found right now.")
        font.pixelSize: 11
        color: Appearance.secondaryText
    }
    SettingsFooter {
        note: qsTr("Searching sends what you type to Open-Meteo.")
    }
}
