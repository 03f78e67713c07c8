import QtQuick
import Vantorel

// A hairline between sections or columns.
Rectangle {
    implicitWidth: 1
    implicitHeight: 1
    color: Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b, 0.3)
}
