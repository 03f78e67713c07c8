import QtQuick
import Vantorel

// CPU, GPU, memory and memory pressure, and under memory the heaviest applications when given
// their model. Colours: c0 user/app, c1 system/compressed, c2 wired.
Column {
    id: module

    required property SystemStats stats
    property bool showCores: false
    property AppMemoryModel appMemory: null
    property var colors: []

    spacing: 18

    Column {
        objectName: "cpuSection"
        width: module.width
        spacing: 7

        MetricHeading {
            width: parent.width
            title: qsTr("CPU")
            value: module.stats.cpu
        }
        LiveBar {
            width: parent.width
            value: module.stats.cpuBar
            colors: [module.colors[0], module.colors[1]]
        }
        Row {
            spacing: 12
            LegendItem {
                value: module.stats.user
                color: module.colors[0]
            }
            LegendItem {
                value: module.stats.system
                color: module.colors[1]
            }
        }
        Loader {
            objectName: "coreBars"
            width: parent.width
            active: module.showCores
            visible: active
            // Qt 6.4's Loader cannot create bound components, so the components below reach the
            // outer ids unbound, which qmllint does not follow; view tests fail on their load warnings.
            // qmllint disable unqualified
            sourceComponent: Item {
                implicitHeight: cores.implicitHeight + 4
                CoreBars {
                    id: cores
                    y: 4
                    width: parent.width
                    value: module.stats.cores
                    colors: module.colors
                }
            }
            // qmllint enable unqualified
        }
    }

    Column {
        objectName: "gpuSection"
        width: module.width
        spacing: 7

        MetricHeading {
            width: parent.width
            title: qsTr("GPU")
            value: module.stats.gpu
        }
        LiveBar {
            width: parent.width
            value: module.stats.gpuBar
            colors: [module.colors[0]]
        }
    }

    Column {
        objectName: "memorySection"
        width: module.width
        spacing: 7

        MetricHeading {
            width: parent.width
            title: qsTr("Memory")
            value: module.stats.memory
        }
        LiveBar {
            width: parent.width
            value: module.stats.memoryBar
            colors: [module.colors[0], module.colors[2], module.colors[1]]
        }
        // One row when it fits the width, otherwise stacked.
        Grid {
            id: legend
            objectName: "memoryLegend"
            readonly property bool fits: app.implicitWidth + wired.implicitWidth
                                         + compressed.implicitWidth + 16 <= parent.width
            columns: fits ? 3 : 1
            columnSpacing: 8
            rowSpacing: 4

            LegendItem {
                id: app
                value: module.stats.app
                color: module.colors[0]
            }
            LegendItem {
                id: wired
                value: module.stats.wired
                color: module.colors[2]
            }
            LegendItem {
                id: compressed
                value: module.stats.compressed
                color: module.colors[1]
            }
        }
        Loader {
            objectName: "appMemory"
            width: parent.width
            active: module.appMemory !== null
            visible: active
            // qmllint disable unqualified
            sourceComponent: Item {
                implicitHeight: apps.implicitHeight + 6
                AppMemoryList {
                    id: apps
                    y: 6
                    width: parent.width
                    model: module.appMemory
                    color: module.colors[0]
                }
            }
            // qmllint enable unqualified
        }
    }

    PressureView {
        objectName: "pressureView"
        width: module.width
        pressure: module.stats.pressure
        swap: module.stats.swap
    }
}
