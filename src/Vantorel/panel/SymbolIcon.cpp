#include "SymbolIcon.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <map>
#include <tuple>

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

// A symbol's shape in one colour, at the size it takes in its box.
struct TintedSymbol {
    QImage image;
    QSizeF size;
};

// Every summon builds the views anew; drawing each symbol from its SVG file again would parse and
// render the same files at every summon. A symbol is drawn once for each box and colour.
const TintedSymbol& tinted(const QString& path, const QSizeF& box, qreal ratio,
                           const QColor& color) {
    using Key = std::tuple<QString, qreal, qreal, qreal, quint64>;
    static std::map<Key, TintedSymbol> drawn;
    const Key key{path, box.width(), box.height(), ratio, quint64(color.rgba64())};
    if (const auto found = drawn.find(key); found != drawn.end())
        return found->second;
    // Colours and sizes come and go with the appearance; a handful of symbols stay in use.
    if (drawn.size() >= 128)
        drawn.clear();

    TintedSymbol symbol;
    QSvgRenderer renderer(path);
    symbol.size = QSizeF(renderer.defaultSize()).scaled(box, Qt::KeepAspectRatio);
    // Symbolic icons are drawn in one colour: render the shape, then fill it with ours.
    symbol.image = QImage((symbol.size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (!symbol.image.isNull()) {
        symbol.image.fill(Qt::transparent);
        QPainter shape(&symbol.image);
        renderer.render(&shape);
        shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shape.fillRect(symbol.image.rect(), color);
    }
    symbol.image.setDevicePixelRatio(ratio);
    return drawn.emplace(key, std::move(symbol)).first->second;
}

} // namespace

SymbolIcon::SymbolIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

QString SymbolIcon::file(const QString& name) {
    static QHash<QString, QString> resolved;
    const auto found = resolved.constFind(name);
    if (found != resolved.constEnd())
        return *found;
    QString path;
    if (const auto icon = themeNames().constFind(name); icon != themeNames().constEnd())
        path = themeFile(*icon);
    else if (name.endsWith(QLatin1String("-symbolic")))
        path = themeFile(name);
    if (path.isEmpty()) {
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
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSizeF box = boundingRect().size();
    const TintedSymbol& symbol = tinted(path, box, ratio, m_color);
    if (symbol.image.isNull())
        return;
    painter->drawImage(
        QPointF((box.width() - symbol.size.width()) / 2, (box.height() - symbol.size.height()) / 2),
        symbol.image);
}
