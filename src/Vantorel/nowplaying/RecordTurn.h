#pragma once

#include "Clock.h"
#include "RecordSpin.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

// Drives the record's angle: it steps a few times a second while the record turns and not at
// all while it stands, frozen or at rest. The turn's angle always follows from the clock, so the
// frame rate decides only how often it is redrawn.
class RecordTurn : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool playing READ playing WRITE setPlaying NOTIFY playingChanged FINAL)
    Q_PROPERTY(bool motion READ motion WRITE setMotion NOTIFY motionChanged FINAL)
    Q_PROPERTY(double angle READ angle NOTIFY angleChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged FINAL)

public:
    // Frames drawn per second while the record turns: one turn is 1.8 s, so 12 frames a second
    // move the label 17 degrees a frame. Each frame costs the software renderer about 0.75 ms
    // and the X server 0.3 ms whatever else the panel shows, so the rate sets the spin's cost.
    static constexpr int framesPerSecond = 12;

    explicit RecordTurn(QObject* parent = nullptr);

    bool playing() const { return m_playing; }
    void setPlaying(bool playing);
    bool motion() const { return m_motion; }
    void setMotion(bool motion);
    // Degrees clockwise from the rest angle.
    double angle() const;
    bool running() const { return m_spin.running(); }

    // The clock every record turns on: the event loop's unless set before any record exists.
    static void setClock(Clock& clock);

signals:
    void playingChanged();
    void motionChanged();
    void angleChanged();
    void runningChanged();

private:
    void apply();
    void frame();

    bool m_playing = false;
    bool m_motion = true;
    RecordSpin m_spin;
    std::unique_ptr<ClockTimer> m_next;
};
