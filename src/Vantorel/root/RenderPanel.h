#pragma once

#include <QStringList>

// `--render-panel FILE.png [--layout vertical|horizontal] [--width W] [--height H]
// [--appearance light|dark]`: builds the real panel over live data offscreen, waits until two
// sampling ticks have landed and writes a PNG of it. It reads the stored settings and writes
// nothing but the image. `arguments` are the program's arguments without the program name. Call
// it before any application object exists; returns the exit status.
int renderPanel(const QStringList& arguments);
