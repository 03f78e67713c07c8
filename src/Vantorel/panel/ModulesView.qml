import QtQuick
import Vantorel

// The listed modules: a scrolling column in a vertical panel, side-by-side columns in the strip.
Item {
    id: view

    required property PanelModel model
    readonly property var kinds: model.listedModules
    readonly property var colors: PanelLook.barColors(model.barColors, Appearance.dark)

    Loader {
        anchors.fill: parent
        sourceComponent: view.model.layout === "horizontal" ? horizontal : vertical
    }

    // Qt 6.4's Loader cannot create bound components, so the components below reach the
    // outer ids unbound, which qmllint does not follow; view tests fail on their load warnings.
    // qmllint disable unqualified
    Component {
        id: horizontal
        HorizontalModules {
            model: view.model
            kinds: view.kinds
            colors: view.colors
        }
    }

    Component {
        id: vertical
        Item {
            Flickable {
                id: scroll
                anchors.fill: parent
                anchors.rightMargin: 6
                anchors.bottomMargin: 12
                contentWidth: width
                contentHeight: column.height + 24
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                PanelScrollBar {
                    parent: scroll
                    flickable: scroll
                }

                Column {
                    id: column
                    objectName: "moduleColumn"
                    x: 14
                    y: 4
                    width: scroll.width - 28
                    spacing: 12

                    Repeater {
                        model: view.kinds

                        Column {
                            id: entry
                            required property string modelData
                            width: column.width
                            spacing: 12

                            ModuleSection {
                                width: parent.width
                                model: view.model
                                kind: parent.modelData
                                colors: view.colors
                                inSight: column.y + entry.y < scroll.contentY + scroll.height
                                          && column.y + entry.y + entry.height > scroll.contentY
                            }
                            Divider {
                                width: parent.width
                            }
                        }
                    }

                    SecondaryLabel {
                        objectName: "chooseModules"
                        visible: view.model.asksToChoose
                        text: qsTr("Choose modules in Settings.")
                        font.pixelSize: 13
                    }
                }
            }
        }
    }
    // qmllint enable unqualified
}
