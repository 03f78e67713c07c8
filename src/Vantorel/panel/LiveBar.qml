import QtQuick
import Vantorel

// A full-width meter of one cell's fractions, segments from the left.
MeterView {
    required property DisplayCell value

    fractions: value.value
    implicitHeight: 12
    height: 12
}
