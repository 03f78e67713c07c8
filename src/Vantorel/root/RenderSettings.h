#pragma once

#include <QStringList>

// `--render-settings FILE.png [--appearance light|dark]`: builds the settings view on the stored
// settings, tall enough to show every section, and writes a PNG of it. It writes no setting.
// With an X display the shortcut is named in its keyboard layout. `arguments` are the program's
// arguments without the program name. Call it before any application object exists; returns the
// exit status.
int renderSettings(const QStringList& arguments);
