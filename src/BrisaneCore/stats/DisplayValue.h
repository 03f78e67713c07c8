#pragma once

#include <QObject>
#include <QVariant>

#include <utility>

// The untyped face of a display cell: what QML binds to. `changed` fires only when the value
// really changed, so a view bound to one cell redraws only for its own value.
class DisplayCell : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ variant NOTIFY changed FINAL)

public:
    explicit DisplayCell(QObject* parent = nullptr);

    virtual QVariant variant() const = 0;

signals:
    void changed();
};

// A main-thread observable cell holding one equatable value. The QVariant is only built when a
// view reads the cell, so assigning an equal value costs one comparison.
template <class T> class DisplayValue : public DisplayCell {
public:
    explicit DisplayValue(T initial, QObject* parent = nullptr)
        : DisplayCell(parent)
        , m_value(std::move(initial)) {}

    const T& value() const { return m_value; }

    QVariant variant() const override { return QVariant::fromValue(m_value); }

    // Stores and notifies only when `value` differs; true when it did.
    bool assign(const T& value) {
        if (value == m_value)
            return false;
        m_value = value;
        emit changed();
        return true;
    }

private:
    T m_value;
};
