#pragma once

#include <QStringList>

// `--render-panel FILE.png [--layout vertical|horizontal] [--width W] [--height H]
// [--appearance light|dark]`: builds the real panel over live data offscreen, waits until two
// sampling ticks have landed and the now-playing adapter has reported (at most 3 s from its
// start), and writes a PNG of it; Now Playing shows in the stored style when a player plays. It
// reads the stored settings and writes nothing but the image. `arguments` are the program's
// arguments without the program name. Call it before any application object exists; returns the
// exit status.
int renderPanel(const QStringList& arguments);
