import QtQuick
import Vantorel

// One module: a heading that expands or collapses it (kept in the stored module list), and the
// module's own view while expanded.
Column {
    id: section

    required property PanelModel model
    required property string kind
    property var colors: []
    // False while scrolled out of sight: the content then keeps its place in the layout but
    // leaves the scene graph, so its ticks cost no sync or drawing.
    property bool inSight: true

    // A plain array: qmllint does not know the array methods of a string list.
    readonly property var collapsedKinds: model.collapsedModules
    readonly property bool expanded: !collapsedKinds.includes(kind)

    objectName: "section-" + kind

    Item {
        id: heading
        objectName: "sectionHeading"
        width: section.width
        implicitHeight: Math.max(title.implicitHeight, 18)

        Accessible.role: Accessible.Button
        Accessible.name: title.text
        Accessible.onPressAction: section.model.setCollapsed(section.kind, section.expanded)

        SymbolIcon {
            id: chevron
            name: section.expanded ? "chevron.down" : "chevron.right"
            color: Appearance.accent
            width: 12
            height: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        SymbolIcon {
            id: symbol
            x: chevron.width + 6
            name: ModuleNames.symbol(section.kind)
            color: Appearance.accent
            width: 15
            height: 15
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: title
            textFormat: Text.PlainText
            objectName: "sectionTitle"
            x: symbol.x + symbol.width + 6
            width: parent.width - x
            anchors.verticalCenter: parent.verticalCenter
            text: section.kind === "weather" ? section.model.weather.title
                                             : ModuleNames.title(section.kind)
            color: Appearance.text
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: section.model.setCollapsed(section.kind, section.expanded)
        }
    }

    Loader {
        id: content
        objectName: "sectionContent"
        width: section.width
        active: section.expanded
        visible: active
        sourceComponent: {
            switch (section.kind) {
            case "nowPlaying":
                return nowPlayingView
            case "system":
                return systemView
            case "network":
                return networkView
            case "storage":
                return storageView
            case "weather":
                return weatherView
            }
            return null
        }
    }

    Binding {
        target: content.item
        property: "visible"
        value: section.inSight
    }

    // Qt 6.4's Loader cannot create bound components, so the components below reach the
    // outer ids unbound, which qmllint does not follow; view tests fail on their load warnings.
    // qmllint disable unqualified
    Component {
        id: nowPlayingView
        Item {
            implicitHeight: nowPlaying.implicitHeight + 10
            NowPlayingModule {
                id: nowPlaying
                y: 10
                width: parent.width
                model: section.model.nowPlaying
                style: section.model.nowPlayingStyle
                colors: section.colors
            }
        }
    }
    Component {
        id: systemView
        Item {
            implicitHeight: system.implicitHeight + 10
            SystemModule {
                id: system
                y: 10
                width: parent.width
                stats: section.model.systemStats
                showCores: section.model.showPerCore
                appMemory: section.model.showAppMemory ? section.model.appMemory : null
                colors: section.colors
            }
        }
    }
    Component {
        id: networkView
        Item {
            implicitHeight: network.implicitHeight + 10
            NetworkModule {
                id: network
                y: 10
                width: parent.width
                stats: section.model.networkStats
                colors: section.colors
            }
        }
    }
    Component {
        id: storageView
        Item {
            implicitHeight: storage.implicitHeight + 10
            StorageModule {
                id: storage
                y: 10
                width: parent.width
                stats: section.model.storageStats
                colors: section.colors
            }
        }
    }
    Component {
        id: weatherView
        Item {
            implicitHeight: weather.implicitHeight + 10
            WeatherModule {
                id: weather
                y: 10
                width: parent.width
                model: section.model.weather
                style: section.model.weatherStyle
                colors: section.colors
            }
        }
    }
    // qmllint enable unqualified
}
