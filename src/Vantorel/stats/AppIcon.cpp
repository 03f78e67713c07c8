/*
 * Draws an application's icon, given as a file path or a theme name, centred in a Qt Quick item.
 * Setting the source resolves it through a cache shared by the items and schedules a repaint,
 * which asks the icon for a pixmap of the item's size. A source that resolves to nothing gives a
 * null icon and a blank item.
 */
#include "AppIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QQuickWindow>
#include <QStandardPaths>

namespace {

// Without a desktop's platform theme (offscreen rendering) Qt looks for themed icons nowhere;
// then the freedesktop defaults apply: the hicolor theme in every data folder, and pixmaps.
void useFreedesktopDefaults() {
    // The name set at the end makes later calls return here, so the paths are added only once.
    if (!QIcon::themeName().isEmpty())
        return;
    QStringList themes{QDir::homePath() + QStringLiteral("/.icons")};
    QStringList pixmaps;
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        themes.append(data + QStringLiteral("/icons"));
        pixmaps.append(data + QStringLiteral("/pixmaps"));
    }
    QIcon::setThemeSearchPaths(themes + QIcon::themeSearchPaths());
    QIcon::setFallbackSearchPaths(pixmaps + QIcon::fallbackSearchPaths());
    QIcon::setThemeName(QStringLiteral("hicolor"));
}

QIcon resolved(const QString& source) {
    if (source.isEmpty())
        return {};
    // The file is probed first, so a missing or undecodable one gives a null icon.
    if (QDir::isAbsolutePath(source))
        return QFileInfo(source).isFile() && QImageReader(source).canRead() ? QIcon(source)
                                                                            : QIcon();
    useFreedesktopDefaults();
    return QIcon::fromTheme(source);
}

} // namespace

AppIcon::AppIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

// Each application's icon is looked up once; the list asks again for the same few every sample.
QIcon AppIcon::icon(const QString& source) {
    // Failed lookups are kept too, so an icon installed later under the same name is not seen
    // until the next start.
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(source);
    if (found == icons.constEnd())
        found = icons.insert(source, resolved(source));
    return *found;
}

void AppIcon::setSource(const QString& source) {
    if (source == m_source)
        return;
    m_source = source;
    m_icon = icon(source);
    emit sourceChanged();
    update();
}

void AppIcon::paint(QPainter* painter) {
    if (m_icon.isNull())
        return;
    // At a ratio of 2, a 20 by 20 item asks for 40 by 40 pixels and stays sharp.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSizeF box = boundingRect().size();
    const QPixmap pixmap = m_icon.pixmap(box.toSize(), ratio);
    if (pixmap.isNull())
        return;
    // Works in the item's units: a 40 by 20 pixmap of ratio 2 counts as 20 by 10, grows to 32 by
    // 16 in a 32 by 32 box, and is drawn 8 down from the top.
    const QSizeF size =
        (QSizeF(pixmap.size()) / pixmap.devicePixelRatio()).scaled(box, Qt::KeepAspectRatio);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(
        QRectF(QPointF((box.width() - size.width()) / 2, (box.height() - size.height()) / 2), size),
        pixmap, QRectF(pixmap.rect()));
}
