import QtQuick
import Vantorel

// How old the shown weather is, with " · couldn't refresh" after a failed refresh. The model
// moves it on once a minute while the module is shown.
SecondaryLabel {
    objectName: "weatherAge"
}
