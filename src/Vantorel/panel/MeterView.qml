import QtQuick
import Vantorel

// A capsule meter: a faint track with coloured segments laid end to end from one side. Only a
// segment whose frame changed moves, over 0.08 s, and not at all under reduce motion.
MeterItem {
    trackColor: Qt.rgba(Appearance.accent.r, Appearance.accent.g, Appearance.accent.b,
                        MeterMetrics.trackOpacity(Appearance.increasedContrast))
    animated: !Appearance.reduceMotion && Window.window !== null
    Accessible.ignored: true
}
