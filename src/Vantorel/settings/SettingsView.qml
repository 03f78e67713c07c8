import QtQuick
import QtQuick.Controls.Fusion
import Vantorel

// Every setting of the program, in four sections. Each control is bound to the panel model and
// stores its change at once; there is no Apply.
Pane {
    id: view

    required property PanelModel model
    required property ShortcutRecorder recorder
    required property PlaceSearch places

    padding: 0
    focusPolicy: Qt.NoFocus
    font.pixelSize: 13
    palette.window: Appearance.window
    palette.windowText: Appearance.text
    palette.text: Appearance.text
    palette.buttonText: Appearance.text
    palette.base: Appearance.dark ? "#2e2e2e" : "#ffffff"
    palette.alternateBase: Appearance.dark ? "#353535" : "#f4f4f4"
    palette.button: Appearance.dark ? "#3a3a3a" : "#f8f8f8"
    palette.mid: Appearance.dark ? "#4a4a4a" : "#d6d6d6"
    palette.light: Appearance.dark ? "#505050" : "#ffffff"
    palette.dark: Appearance.dark ? "#1a1a1a" : "#a0a0a0"
    palette.highlight: Appearance.accent
    palette.highlightedText: Appearance.dark ? "#1e1e1e" : "#ffffff"
    palette.toolTipBase: Appearance.window
    palette.toolTipText: Appearance.text

    // The keyboard starts on the first control.
    Component.onCompleted: {
        const first = view.recorder.desktopBindsShortcuts ? layoutPicker : shortcutButton
        first.forceActiveFocus()
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            id: form
            objectName: "form"
            x: 16
            width: scroller.availableWidth - 32
            topPadding: 16
            bottomPadding: 16
            spacing: 18

            SettingsSection {
                title: qsTr("General")

                SettingsRow {
                    title: qsTr("Keyboard shortcut")
                    description: qsTr("Opens and closes Vantorel. Pausing the pointer in the top-left corner also opens it. The pin keeps it open until you close it. In a full-screen app with Always on Top off, clicking outside still hides it.")

                    Button {
                        id: shortcutButton
                        objectName: "shortcutButton"
                        visible: !view.recorder.desktopBindsShortcuts
                        text: view.model.recording ? qsTr("Press a shortcut…")
                                                   : view.recorder.shortcutText
                        onClicked: view.model.recordPressed()
                        Accessible.name: qsTr("Keyboard shortcut: ") + text
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "desktopShortcutHint"
                    visible: view.recorder.desktopBindsShortcuts
                    width: parent.width
                    text: qsTr("This desktop sets keyboard shortcuts itself. To open Vantorel with one, add a shortcut in the desktop's keyboard settings that runs the command vantorel.")
                    wrapMode: Text.WordWrap
                    font.pixelSize: 11
                    color: Appearance.secondaryText
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "recordingHint"
                    visible: view.model.recording
                    text: qsTr("Hold a modifier and press a key. Escape cancels.")
                    font.pixelSize: 10
                    color: Appearance.secondaryText
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "shortcutError"
                    visible: view.model.shortcutError !== ""
                    width: parent.width
                    text: view.model.shortcutError
                    wrapMode: Text.WordWrap
                    font.pixelSize: 11
                    color: Appearance.dark ? "#ff7b72" : "#c01c28"
                }
                SettingsRow {
                    title: qsTr("Escape")
                    description: qsTr("Closes Vantorel while the pointer is over it, or after you click into it when Always on Top is off. Not while Settings is open.")
                }
                SettingsRow {
                    title: qsTr("Layout")
                    description: view.model.layoutScreenName !== ""
                                 ? qsTr("For ") + view.model.layoutScreenName + qsTr(". Vertical is a column at the left edge. Horizontal is a full-width strip under the menu bar.")
                                 : qsTr("Vertical is a column at the left edge. Horizontal is a full-width strip under the menu bar. Remembered for each display.")

                    ChoicePicker {
                        id: layoutPicker
                        objectName: "layout"
                        choices: SettingsChoices.layouts
                        value: view.model.layout
                        onChosen: value => view.model.layoutChosen(value)
                        Accessible.name: qsTr("Layout")
                    }
                }
                SettingsRow {
                    title: qsTr("Always on Top")
                    description: qsTr("Floats above other windows without taking focus. When off, Vantorel sits among your windows like a normal app.")

                    Switch {
                        objectName: "alwaysOnTop"
                        checked: view.model.alwaysOnTop
                        onToggled: view.model.alwaysOnTop = checked
                        Accessible.name: qsTr("Always on Top")
                    }
                }
                SettingsRow {
                    title: qsTr("Show in menu bar")

                    Switch {
                        objectName: "showMenuBar"
                        checked: view.model.showMenuBar
                        onToggled: view.model.showMenuBar = checked
                        Accessible.name: qsTr("Show in menu bar")
                    }
                }
                SettingsRow {
                    title: qsTr("Open at login")

                    Switch {
                        objectName: "openAtLogin"
                        checked: view.model.openAtLogin
                        onToggled: view.model.openAtLogin = checked
                        Accessible.name: qsTr("Open at login")
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    visible: view.model.loginItemNote !== ""
                    width: parent.width
                    text: view.model.loginItemNote
                    wrapMode: Text.WordWrap
                    font.pixelSize: 10
                    color: Appearance.secondaryText
                }
            }

            SettingsSection {
                title: qsTr("Modules")

                SettingsModuleList {
                    model: view.model
                }
                SettingsRow {
                    title: qsTr("Show per-core CPU")

                    Switch {
                        objectName: "showPerCore"
                        checked: view.model.showPerCore
                        onToggled: view.model.showPerCore = checked
                        Accessible.name: qsTr("Show per-core CPU")
                    }
                }
                SettingsRow {
                    title: qsTr("Show apps by memory")
                    description: qsTr("The 5 apps using the most memory, under System › Memory. Refreshes every 5 seconds while System is open.")

                    Switch {
                        objectName: "showAppMemory"
                        checked: view.model.showAppMemory
                        onToggled: view.model.showAppMemory = checked
                        Accessible.name: qsTr("Show apps by memory")
                    }
                }
                SettingsRow {
                    title: qsTr("Show network volumes")

                    Switch {
                        objectName: "showNetworkVolumes"
                        checked: view.model.showNetworkVolumes
                        onToggled: view.model.showNetworkVolumes = checked
                        Accessible.name: qsTr("Show network volumes")
                    }
                }
                WeatherPlacePicker {
                    places: view.places
                }
                SettingsFooter {
                    note: qsTr("Drag to reorder.")
                }
                SettingsFooter {
                    note: qsTr("Weather sends your location, rounded to about 1 km, to Open-Meteo for the forecast and to OpenStreetMap Nominatim for the place name. Now Playing may load album artwork from the player's servers.")
                }
                Label {
                    textFormat: Text.PlainText
                    objectName: "weatherLegalLink"
                    text: qsTr("Weather data by Open-Meteo.com — other data sources")
                    font.pixelSize: 10
                    font.underline: activeFocus
                    color: palette.highlight
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Link
                    Accessible.name: text
                    Keys.onReturnPressed: Qt.openUrlExternally(view.model.weather.legalLink)
                    Keys.onSpacePressed: Qt.openUrlExternally(view.model.weather.legalLink)
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: Qt.openUrlExternally(view.model.weather.legalLink)
                    }
                }
            }

            SettingsSection {
                title: qsTr("Appearance")

                SettingsRow {
                    title: qsTr("Surface")

                    ChoicePicker {
                        objectName: "surface"
                        choices: SettingsChoices.surfaces
                        value: view.model.panelGlass
                        onChosen: value => view.model.panelGlass = value
                        Accessible.name: qsTr("Surface")
                    }
                }
                SettingsRow {
                    title: qsTr("Bar colours")

                    BarColorPicker {
                        objectName: "barColors"
                        value: view.model.barColors
                        onChosen: value => view.model.barColors = value
                    }
                }
            }

            SettingsSection {
                title: qsTr("About")

                SettingsRow {
                    title: SettingsChoices.nameAndVersion
                    description: qsTr("Made by Hushwell Studio.")

                    Button {
                        objectName: "quit"
                        text: qsTr("Quit Vantorel")
                        onClicked: view.model.quitPressed()
                        Accessible.name: text
                    }
                }
                SettingsRow {
                    title: qsTr("Check for updates automatically")
                    description: qsTr("Updates arrive through your system's package manager.")

                    Switch {
                        objectName: "automaticUpdateChecks"
                        enabled: false
                        checked: view.model.automaticUpdateChecks
                        Accessible.name: qsTr("Check for updates automatically")
                    }
                }
                SettingsRow {
                    title: qsTr("Updates")

                    Button {
                        objectName: "checkForUpdates"
                        enabled: false
                        text: qsTr("Check for Updates…")
                        onClicked: view.model.checkForUpdatesPressed()
                        Accessible.name: text
                    }
                }
                SettingsFooter {
                    note: qsTr("Vantorel is built with Qt 6 (LGPL-3.0), libxcb and xkbcommon (MIT). Now Playing follows players through MPRIS with its own adapter. Forecasts and place search by Open-Meteo (CC BY 4.0); place names by OpenStreetMap Nominatim (ODbL). The full licence texts are in /usr/share/common-licenses and each library's /usr/share/doc folder.")
                }
            }
        }
    }
}
