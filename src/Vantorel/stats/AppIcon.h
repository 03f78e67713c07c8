#pragma once

#include <QIcon>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// An application's own icon in full colour: a name in the desktop's icon theme or an image file,
// as a desktop entry gives it, scaled to fit the item.
class AppIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged FINAL)
    // Whether the source names an icon that exists; the view draws a generic one otherwise.
    Q_PROPERTY(bool available READ available NOTIFY sourceChanged FINAL)

public:
    explicit AppIcon(QQuickItem* parent = nullptr);

    // The icon a theme name or an absolute image path stands for; null when there is none.
    static QIcon icon(const QString& source);

    QString source() const { return m_source; }
    void setSource(const QString& source);
    bool available() const { return !m_icon.isNull(); }

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();

private:
    QString m_source;
    QIcon m_icon;
};
