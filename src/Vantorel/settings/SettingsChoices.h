#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The options of the settings window's pickers, each as {value, text}: the stored identifier and
// the title shown, in the order of the type's cases.
class SettingsChoices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QVariantList layouts READ layouts CONSTANT FINAL)
    Q_PROPERTY(QVariantList nowPlayingStyles READ nowPlayingStyles CONSTANT FINAL)
    Q_PROPERTY(QVariantList weatherStyles READ weatherStyles CONSTANT FINAL)
    Q_PROPERTY(QVariantList surfaces READ surfaces CONSTANT FINAL)
    Q_PROPERTY(QVariantList barColors READ barColors CONSTANT FINAL)
    // "Vantorel " and the version of the build.
    Q_PROPERTY(QString nameAndVersion READ nameAndVersion CONSTANT FINAL)

public:
    using QObject::QObject;

    static QVariantList layouts();
    static QVariantList nowPlayingStyles();
    static QVariantList weatherStyles();
    static QVariantList surfaces();
    static QVariantList barColors();
    static QString nameAndVersion();
};
