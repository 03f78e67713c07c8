import QtQuick

// A full-width meter of one cell's fractions, segments from the left.
MeterView {
    required property QtObject value

    fractions: value.value
    implicitHeight: 12
    height: 12
}
