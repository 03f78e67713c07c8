#pragma once

#include <QLoggingCategory>

// One category per area, all under the program's subsystem name.
Q_DECLARE_LOGGING_CATEGORY(logInstance)
Q_DECLARE_LOGGING_CATEGORY(logSettings)
Q_DECLARE_LOGGING_CATEGORY(logHotKey)
Q_DECLARE_LOGGING_CATEGORY(logDesktop)
Q_DECLARE_LOGGING_CATEGORY(logPanel)
Q_DECLARE_LOGGING_CATEGORY(logStats)
Q_DECLARE_LOGGING_CATEGORY(logStorage)
Q_DECLARE_LOGGING_CATEGORY(logWeather)
