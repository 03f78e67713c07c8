#pragma once

#include "AppearanceSource.h"
#include "Palette.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

// The desktop's look as the views see it: light or dark, contrast, motion, and the fixed colours
// resolved for the current appearance. One per process, shared by every QML engine.
class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed FINAL)
    Q_PROPERTY(bool increasedContrast READ increasedContrast NOTIFY changed FINAL)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed FINAL)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed FINAL)
    Q_PROPERTY(QColor sage READ sage NOTIFY changed FINAL)
    Q_PROPERTY(QColor amber READ amber NOTIFY changed FINAL)
    Q_PROPERTY(QColor terracotta READ terracotta NOTIFY changed FINAL)
    Q_PROPERTY(QColor weatherRain READ weatherRain NOTIFY changed FINAL)
    Q_PROPERTY(QColor text READ text NOTIFY changed FINAL)
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed FINAL)
    Q_PROPERTY(QColor window READ window NOTIFY changed FINAL)
    // The secondary look of labels: the text colour at 55 % opacity; a little heavier in dark.
    Q_PROPERTY(QColor labelColor READ labelColor NOTIFY changed FINAL)
    Q_PROPERTY(int labelWeight READ labelWeight NOTIFY changed FINAL)
    // The font family of live numbers: one whose digits all have the same width, so a number
    // does not jitter as its digits change.
    Q_PROPERTY(QString digitFamily READ digitFamily CONSTANT FINAL)

public:
    static Appearance& instance();
    static Appearance* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    static QColor color(const SRGBColor& color);

    // Replaces where the settings come from: the program gives the desktop's, tests and renders a
    // fixed one. Until then the look is light, with standard contrast and motion.
    void setSource(std::unique_ptr<AppearanceSource> source);

    bool dark() const { return m_settings.dark; }
    bool increasedContrast() const { return m_settings.increasedContrast; }
    bool reduceMotion() const { return m_settings.reduceMotion; }
    QColor accent() const;
    QColor sage() const;
    QColor amber() const;
    QColor terracotta() const;
    QColor weatherRain() const;
    QColor text() const;
    QColor secondaryText() const;
    QColor window() const;
    QColor labelColor() const { return secondaryText(); }
    int labelWeight() const;
    QString digitFamily() const;

    // The first of `families` that is installed and has digits of one width; none when none has.
    static std::optional<QString> tabularFamily(const QStringList& families);

signals:
    void changed();

private:
    Appearance();
    void refresh();

    std::unique_ptr<AppearanceSource> m_source;
    AppearanceSettings m_settings;
};

// A fixed appearance, for rendering a chosen look and for tests.
class FixedAppearanceSource : public AppearanceSource {
    Q_OBJECT
public:
    explicit FixedAppearanceSource(AppearanceSettings settings, QObject* parent = nullptr)
        : AppearanceSource(parent)
        , m_settings(settings) {}
    AppearanceSettings settings() const override { return m_settings; }
    void set(AppearanceSettings settings) {
        m_settings = settings;
        emit changed();
    }

private:
    AppearanceSettings m_settings;
};
