import QtQuick
import QtQuick.Controls.Fusion

// A drop-down list of {value, text} choices showing `value`; choosing one reports it and leaves
// storing it to the caller, whose value then comes back through the binding.
ComboBox {
    id: picker

    required property var choices
    required property string value
    signal chosen(string value)

    model: choices
    textRole: "text"
    valueRole: "value"
    font.pixelSize: 13
    onActivated: index => picker.chosen(picker.valueAt(index))
    Accessible.name: displayText

    Binding {
        target: picker
        property: "currentIndex"
        // Once the choices are there: the index of a value depends on them.
        value: picker.count > 0 ? picker.indexOfValue(picker.value) : -1
    }
}
