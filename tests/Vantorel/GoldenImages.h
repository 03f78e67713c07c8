#pragma once

// Pictures of views compared with the reviewed ones in tests/fixtures/goldens, and the fixed
// surroundings that make a picture the same on every machine: fonts, icons, time zone and scale.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace GoldenImages {

// A channel that moves by more than this marks its pixel as changed; smaller moves are
// antialiasing.
constexpr int channelThreshold = 48;
// So many changed pixels pass; a moved or rebound text changes far more.
constexpr int changedPixelsAllowed = 12;

inline const QString fontFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu");
inline const QStringList fontFiles{QStringLiteral("DejaVuSans.ttf"),
                                   QStringLiteral("DejaVuSans-Bold.ttf"),
                                   QStringLiteral("DejaVuSansMono.ttf")};

// Before the application object exists: a font configuration that knows no installed font (the
// test adds its own), generic names that lead to them, a data folder holding only the icon
// theme the symbols are drawn from, UTC, and one device pixel per point.
inline bool fixSurroundings(const QTemporaryDir& folder) {
    if (!folder.isValid())
        return false;
    const QString config = folder.filePath(QStringLiteral("fonts.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray aliases;
    for (const char* generic : {"sans-serif", "sans", "Sans Serif", "serif", "system-ui"})
        aliases += QByteArray("<alias binding=\"same\"><family>") + generic +
                   "</family><prefer><family>DejaVu Sans</family></prefer></alias>\n";
    aliases += "<alias binding=\"same\"><family>monospace</family>"
               "<prefer><family>DejaVu Sans Mono</family></prefer></alias>\n";
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig>\n<cachedir>" +
               QFile::encodeName(folder.filePath(QStringLiteral("font-cache"))) + "</cachedir>\n" +
               aliases + "</fontconfig>\n");
    file.close();
    const QString data = folder.filePath(QStringLiteral("data"));
    if (!QDir().mkpath(data + QStringLiteral("/icons")) ||
        !QFile::link(QStringLiteral("/usr/share/icons/Adwaita"),
                     data + QStringLiteral("/icons/Adwaita")))
        return false;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(data));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral("config"))));
    qputenv("TZ", "UTC");
    tzset();
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_SCALE_FACTOR", "1");
    qputenv("QT_FONT_DPI", "96");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    return true;
}

// The folder of the reviewed pictures; VANTOREL_UPDATE_GOLDENS=1 rewrites them from the run.
inline QString goldenPath(const QString& name) {
    return QStringLiteral(VANTOREL_GOLDENS "/%1.png").arg(name);
}

inline bool updating() {
    return qEnvironmentVariableIntValue("VANTOREL_UPDATE_GOLDENS") == 1;
}

// The changed pixels in red over a faint copy of the expected picture.
inline QImage differenceImage(const QImage& actual, const QImage& expected, int* changed) {
    QImage diff(expected.size(), QImage::Format_ARGB32);
    *changed = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(diff.scanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            const int moved = std::max(
                {std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                 std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            if (moved > channelThreshold) {
                ++*changed;
                out[x] = qRgb(255, 0, 0);
            } else {
                // Over white, at a quarter of its contrast.
                const int over = 255 - (255 - qGray(e[x])) * qAlpha(e[x]) / 255;
                const int grey = 255 - (255 - over) / 4;
                out[x] = qRgb(grey, grey, grey);
            }
        }
    }
    return diff;
}

// Empty when `actual` matches the golden `name`; otherwise why not, naming the pictures written
// into the build tree to look at.
inline QString compare(const QImage& rendered, const QString& name) {
    const QImage actual = rendered.convertToFormat(QImage::Format_ARGB32);
    if (updating()) {
        if (!actual.save(goldenPath(name), "PNG", 0))
            return QStringLiteral("could not write %1").arg(goldenPath(name));
        qInfo("wrote %s", qPrintable(goldenPath(name)));
        return {};
    }
    const QString output = QStringLiteral(VANTOREL_GOLDEN_OUTPUT);
    QDir().mkpath(output);
    const QString actualPath = QStringLiteral("%1/%2-actual.png").arg(output, name);
    const QImage expected = QImage(goldenPath(name)).convertToFormat(QImage::Format_ARGB32);
    if (expected.isNull()) {
        actual.save(actualPath, "PNG");
        return QStringLiteral("no golden %1; this run drew %2 (VANTOREL_UPDATE_GOLDENS=1 keeps it)")
            .arg(goldenPath(name), actualPath);
    }
    if (expected.size() != actual.size()) {
        actual.save(actualPath, "PNG");
        return QStringLiteral("%1 is %2x%3, the golden %4x%5")
            .arg(actualPath)
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    int changed = 0;
    const QImage diff = differenceImage(actual, expected, &changed);
    if (changed <= changedPixelsAllowed)
        return {};
    const QString diffPath = QStringLiteral("%1/%2-diff.png").arg(output, name);
    actual.save(actualPath, "PNG");
    diff.save(diffPath, "PNG");
    return QStringLiteral("%1 pixels differ from %2 (at most %3 may): see %4 and %5")
        .arg(changed)
        .arg(goldenPath(name))
        .arg(changedPixelsAllowed)
        .arg(actualPath, diffPath);
}

} // namespace GoldenImages
