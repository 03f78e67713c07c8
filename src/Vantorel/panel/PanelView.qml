import QtQuick
import Vantorel

// The panel's root: header with pin and settings buttons, the modules, the surface below them
// and the three resize strips on top.
Item {
    id: panel

    required property PanelModel model
    // Whether a compositor blends the window with what lies behind it.
    property bool composited: true

    readonly property var surface: PanelLook.surface(model.panelGlass, height, composited)

    Rectangle {
        objectName: "surface"
        anchors.fill: parent
        radius: panel.surface.cornerRadius
        color: Qt.rgba(Appearance.window.r, Appearance.window.g, Appearance.window.b,
                       panel.surface.paneOpacity)
    }

    Column {
        id: content
        objectName: "content"
        anchors.fill: parent
        opacity: panel.model.contentVisible ? 1 : 0
        enabled: panel.model.contentVisible

        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }

        Item {
            id: header
            width: panel.width
            height: 28 + 24

            Text {
                textFormat: Text.PlainText
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                text: "Vantorel"
                color: Appearance.text
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                HeaderButton {
                    objectName: "pinButton"
                    symbol: panel.model.pinned ? "pin.fill" : "pin"
                    tip: panel.model.pinned ? qsTr("Unpin Vantorel") : qsTr("Keep Vantorel open")
                    onClicked: panel.model.pinPressed()
                }
                HeaderButton {
                    objectName: "settingsButton"
                    symbol: "gearshape"
                    tip: qsTr("Settings")
                    onClicked: panel.model.settingsPressed()
                }
            }
        }

        Loader {
            objectName: "body"
            width: panel.width
            height: panel.height - header.height
            active: panel.model.modulesMounted
            // Qt 6.4's Loader cannot create bound components, so the components below reach the
            // outer ids unbound, which qmllint does not follow; view tests fail on their load warnings.
            // qmllint disable unqualified
            sourceComponent: ModulesView {
                model: panel.model
            }
            // qmllint enable unqualified
        }
    }

    ResizeStrip {
        objectName: "rightStrip"
        visible: panel.model.layout === "vertical"
        anchors.top: parent.top
        anchors.right: parent.right
        width: 6
        height: Math.max(panel.height - 12, 0)
        cursor: Qt.SizeHorCursor
        Accessible.name: qsTr("Resize Vantorel from the right edge")
        onResized: (dx, dy, done) => panel.model.resizeDragged(dx, done)
    }
    ResizeStrip {
        objectName: "bottomStrip"
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: Math.max(panel.width - 12, 0)
        height: 8
        cursor: Qt.SizeVerCursor
        resettable: true
        Accessible.name: qsTr("Resize Vantorel from the bottom edge; double-click to reset height")
        onResized: (dx, dy, done) => panel.model.resizeHeightDragged(dy, done)
        onReset: panel.model.resetHeightRequested()
    }
    ResizeStrip {
        objectName: "cornerStrip"
        visible: panel.model.layout === "vertical"
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 12
        height: 12
        cursor: Qt.SizeFDiagCursor
        resettable: true
        Accessible.name: qsTr("Resize Vantorel width and height from the bottom-right corner")
        onResized: (dx, dy, done) => panel.model.resizeCornerDragged(dx, dy, done)
        onReset: panel.model.resetHeightRequested()
    }
}
