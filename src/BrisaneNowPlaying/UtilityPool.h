#pragma once

#include <QThreadPool>

// The shared pool of the program's detached utility tasks, at low priority. It lives until the
// program exits, so no owner ever waits for a task it no longer needs.
QThreadPool* utilityPool();
