/*
 * Defines logging categories by name, so that Qt's filter rules can switch the messages of one
 * area on or off.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(logInstance, "studio.hushwell.vantorel.Instance")
Q_LOGGING_CATEGORY(logSettings, "studio.hushwell.vantorel.Settings")
Q_LOGGING_CATEGORY(logHotKey, "studio.hushwell.vantorel.HotKey")
Q_LOGGING_CATEGORY(logStats, "studio.hushwell.vantorel.Stats")
Q_LOGGING_CATEGORY(logStorage, "studio.hushwell.vantorel.Storage")
