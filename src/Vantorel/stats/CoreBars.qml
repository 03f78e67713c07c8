pragma ComponentBehavior: Bound

import QtQuick
import Vantorel

// One column per processor group with a thin meter per processor. The columns are rebuilt only
// when the groups change; a tick only moves the meters whose value changed.
Row {
    id: bars

    required property DisplayCell value
    property var colors: []

    spacing: 12

    CoreColumns {
        id: columns
        cell: bars.value
    }

    Repeater {
        model: columns.groups

        Column {
            id: column
            objectName: "coreColumn"
            required property var modelData

            width: (bars.width - bars.spacing * (columns.groups.length - 1)) / columns.groups.length
            spacing: 5

            SecondaryLabel {
                objectName: "coreColumnTitle"
                text: column.modelData.title
            }
            Repeater {
                model: column.modelData.processors

                MeterView {
                    objectName: "coreMeter"
                    required property int modelData
                    readonly property real fraction: columns.values[modelData] ?? 0

                    width: column.width
                    height: 4
                    fractions: [fraction]
                    colors: [column.modelData.efficiency ? bars.colors[1] : bars.colors[0]]
                    Accessible.ignored: false
                    Accessible.name: qsTr("%1 core %2").arg(column.modelData.name).arg(modelData + 1)
                    Accessible.description: columns.labels[modelData] ?? ""
                }
            }
        }
    }
}
