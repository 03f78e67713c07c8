pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Fusion
import Vantorel

// The five modules in the panel's order, 30 high each, reordered by dragging a row (or with
// Alt+Up and Alt+Down on the focused row), each with its show switch and, for Now Playing and
// Weather, its style.
Column {
    id: moduleList

    required property PanelModel model
    readonly property int rowHeight: 30
    // The row being dragged and where it would land.
    property int dragFrom: -1
    property int dropAt: -1
    // A plain array: qmllint does not know the array methods of a string list.
    readonly property var hidden: model.hiddenModules
    // Keeps the keyboard on a row that moved: the rows are rebuilt with the new order.
    property int focusAfterMove: -1

    function move(from, to) {
        if (to < 0 || to >= rows.count || from === to)
            return;
        moduleList.focusAfterMove = to;
        moduleList.model.moveModule(from, to);
    }

    width: parent ? parent.width : implicitWidth
    height: rowHeight * rows.count

    Repeater {
        id: rows

        model: moduleList.model.moduleOrder
        onItemAdded: (index, item) => {
            if (index === moduleList.focusAfterMove) {
                item.forceActiveFocus();
                moduleList.focusAfterMove = -1;
            }
        }

        FocusScope {
            id: row

            required property int index
            required property string modelData
            readonly property string title: ModuleNames.title(modelData)

            objectName: "moduleRow-" + modelData
            width: moduleList.width
            height: moduleList.rowHeight
            activeFocusOnTab: true
            Accessible.role: Accessible.ListItem
            Accessible.name: row.title
            Accessible.description: qsTr("Alt+Up and Alt+Down move it.")
            Keys.onPressed: event => {
                if (event.modifiers !== Qt.AltModifier)
                    return;
                if (event.key === Qt.Key_Up)
                    moduleList.move(row.index, row.index - 1);
                else if (event.key === Qt.Key_Down)
                    moduleList.move(row.index, row.index + 1);
                else
                    return;
                event.accepted = true;
            }

            Rectangle {
                anchors.fill: parent
                radius: 4
                color: palette.highlight
                opacity: moduleList.dragFrom === row.index ? 0.18 : (row.activeFocus ? 0.10 : 0)
            }
            Rectangle {
                visible: moduleList.dropAt === row.index && moduleList.dragFrom !== row.index
                width: parent.width
                height: 2
                y: moduleList.dropAt > moduleList.dragFrom ? parent.height - 1 : -1
                color: palette.highlight
            }

            // The handle: the title side of the row.
            MouseArea {
                id: handle
                objectName: "moduleHandle"
                x: 0
                width: parent.width - controls.width - 8
                height: parent.height
                cursorShape: pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor
                preventStealing: true
                onPressed: {
                    moduleList.dragFrom = row.index;
                    moduleList.dropAt = row.index;
                }
                onPositionChanged: mouse => {
                    const y = row.y + mouse.y;
                    moduleList.dropAt = Math.max(0, Math.min(rows.count - 1,
                                                       Math.floor(y / moduleList.rowHeight)));
                }
                onReleased: {
                    const from = moduleList.dragFrom;
                    const to = moduleList.dropAt;
                    moduleList.dragFrom = -1;
                    moduleList.dropAt = -1;
                    moduleList.move(from, to);
                }
                onCanceled: {
                    moduleList.dragFrom = -1;
                    moduleList.dropAt = -1;
                }

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    SymbolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        name: ModuleNames.symbol(row.modelData)
                        color: Appearance.text
                    }
                    Label {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.title
                        font.pixelSize: 13
                    }
                }
            }

            Row {
                id: controls
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                ChoicePicker {
                    objectName: "nowPlayingStyle"
                    visible: row.modelData === "nowPlaying"
                    implicitHeight: 26
                    choices: SettingsChoices.nowPlayingStyles
                    value: moduleList.model.nowPlayingStyle
                    onChosen: value => moduleList.model.nowPlayingStyle = value
                    Accessible.name: qsTr("Now Playing style")
                }
                ChoicePicker {
                    objectName: "weatherStyle"
                    visible: row.modelData === "weather"
                    implicitHeight: 26
                    choices: SettingsChoices.weatherStyles
                    value: moduleList.model.weatherStyle
                    onChosen: value => moduleList.model.weatherStyle = value
                    Accessible.name: qsTr("Weather style")
                }
                Switch {
                    objectName: "showModule"
                    anchors.verticalCenter: parent.verticalCenter
                    checked: !moduleList.hidden.includes(row.modelData)
                    onToggled: moduleList.model.setHidden(row.modelData, !checked)
                    Accessible.name: qsTr("Show ") + row.title
                }
            }
        }
    }
}
