/*
 * Defines the logging categories, each filtered by its own name; the panel's starts at the info
 * level, so its debug lines stay silent until a rule enables them.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(logInstance, "studio.hushwell.vantorel.Instance")
Q_LOGGING_CATEGORY(logSettings, "studio.hushwell.vantorel.Settings")
Q_LOGGING_CATEGORY(logHotKey, "studio.hushwell.vantorel.HotKey")
Q_LOGGING_CATEGORY(logDesktop, "studio.hushwell.vantorel.Desktop")
// Its debug lines time each summon; QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(logPanel, "studio.hushwell.vantorel.Panel", QtInfoMsg)
Q_LOGGING_CATEGORY(logStats, "studio.hushwell.vantorel.Stats")
Q_LOGGING_CATEGORY(logStorage, "studio.hushwell.vantorel.Storage")
Q_LOGGING_CATEGORY(logWeather, "studio.hushwell.vantorel.Weather")
