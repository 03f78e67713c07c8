/*
 * Draws a named symbol by finding an SVG file for it and painting that file's shape in a single
 * colour. The lookup goes from the view's name through a table of theme names to the installed
 * icon themes, then to a drawing compiled into the program. Setting the name or the colour only
 * asks for a repaint; paint() then fetches the path, which is remembered by name, and renders the
 * file anew.
 */
#include "SymbolIcon.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QSvgRenderer>

namespace {

// Names of the views' symbols in the freedesktop icon theme.
const QHash<QString, QString>& themeNames() {
    static const QHash<QString, QString> names = {
        {"pin.fill", "view-pin-symbolic"},
        {"gearshape", "emblem-system-symbolic"},
        {"music.note", "audio-x-generic-symbolic"},
        {"play.fill", "media-playback-start-symbolic"},
        {"pause.fill", "media-playback-pause-symbolic"},
        {"backward.end.fill", "media-skip-backward-symbolic"},
        {"forward.end.fill", "media-skip-forward-symbolic"},
        {"cloud.sun", "weather-few-clouds-symbolic"},
        {"network", "network-wired-symbolic"},
        {"externaldrive", "drive-harddisk-symbolic"},
        {"arrow.up", "go-up-symbolic"},
        {"arrow.down", "go-down-symbolic"},
        {"chevron.right", "pan-end-symbolic"},
        {"chevron.down", "pan-down-symbolic"},
        {"globe", "web-browser-symbolic"},
        {"app", "application-x-executable-symbolic"},
    };
    return names;
}

// The theme is the outer loop, so an icon in any Adwaita folder wins over one in hicolor, and
// within a theme the earlier folder wins. "go-up-symbolic" is first tried as
// icons/Adwaita/scalable/actions/go-up-symbolic.svg.
QString themeFile(const QString& icon) {
    static const QStringList folders = {"actions", "status", "devices",   "places", "categories",
                                        "emblems", "apps",   "mimetypes", "ui",     "legacy"};
    for (const QString& theme : {QStringLiteral("Adwaita"), QStringLiteral("hicolor")}) {
        for (const QString& folder : folders) {
            const QString file = QStandardPaths::locate(
                QStandardPaths::GenericDataLocation,
                QStringLiteral("icons/%1/scalable/%2/%3.svg").arg(theme, folder, icon));
            if (!file.isEmpty())
                return file;
        }
    }
    return {};
}

} // namespace

SymbolIcon::SymbolIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

QString SymbolIcon::file(const QString& name) {
    static QHash<QString, QString> resolved;
    // An empty path is remembered too, so a symbol that was not found is not searched for again
    // during this run.
    const auto found = resolved.constFind(name);
    if (found != resolved.constEnd())
        return *found;
    QString path;
    if (const auto icon = themeNames().constFind(name); icon != themeNames().constEnd())
        path = themeFile(*icon);
    else if (name.endsWith(QLatin1String("-symbolic")))
        path = themeFile(name);
    if (path.isEmpty()) {
        // Uses the view's name, not the theme's: "cpu" becomes :/Vantorel/symbol-cpu.svg.
        const QString own = QStringLiteral(":/Vantorel/symbol-%1.svg").arg(name);
        if (QFile::exists(own))
            path = own;
    }
    resolved.insert(name, path);
    return path;
}

void SymbolIcon::setName(const QString& name) {
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    update();
}

void SymbolIcon::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void SymbolIcon::paint(QPainter* painter) {
    const QString path = file(m_name);
    if (path.isEmpty())
        return;
    QSvgRenderer renderer(path);
    // The image is sized in device pixels to stay sharp: a 16 × 16 box at ratio 2 gets a 32 × 32
    // image for a square icon.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSizeF box = boundingRect().size();
    const QSizeF size = QSizeF(renderer.defaultSize()).scaled(box, Qt::KeepAspectRatio);
    // Symbolic icons are drawn in one colour: render the shape, then fill it with ours.
    QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A box without width or height gives a null image, which cannot be painted on.
    if (image.isNull())
        return;
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        renderer.render(&shape);
        // SourceIn keeps the alpha already drawn and replaces its colour, so smooth edges survive
        // and the empty parts stay transparent.
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(image.rect(), m_color);
    }
    // Without this the image would be drawn at its pixel size, twice too large at ratio 2.
    image.setDevicePixelRatio(ratio);
    painter->drawImage(
        QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), image);
}
