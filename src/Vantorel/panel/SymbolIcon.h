#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A symbol drawn in one colour: a symbolic icon of the desktop's icon theme, or the program's own
// drawing where the theme has none. Symbols are named as the views name them ("pin.fill", "cpu"),
// or by their theme name
// ("weather-clear-symbolic").
class SymbolIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)

public:
    explicit SymbolIcon(QQuickItem* parent = nullptr);

    // The SVG file drawn for a symbol name; empty when neither the theme nor the program has it.
    static QString file(const QString& name);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void nameChanged();
    void colorChanged();

private:
    QString m_name;
    QColor m_color = Qt::black;
};
