/*
 * Splits one display cell's CorePresentation into groups, values and labels, each with its own
 * signal. Both setCell and the cell's changed signal lead to read, which compares the fresh value
 * with the one kept from before.
 */
#include "CoreColumns.h"

#include "DisplayValue.h"

QString CoreColumns::title(const QString& group) {
    if (group == QLatin1String("Performance"))
        return QStringLiteral("P cores");
    if (group == QLatin1String("Efficiency"))
        return QStringLiteral("E cores");
    return group;
}

// A null cell is accepted: read then falls back to an empty presentation, which empties the three
// properties.
void CoreColumns::setCell(DisplayCell* cell) {
    if (cell == m_cell)
        return;
    if (m_cell)
        disconnect(m_cell, nullptr, this, nullptr);
    m_cell = cell;
    if (m_cell)
        connect(m_cell, &DisplayCell::changed, this, &CoreColumns::read);
    emit cellChanged();
    read();
}

QVariantList CoreColumns::groups() const {
    QVariantList groups;
    for (const CoreGroup& group : m_cores.groups) {
        QVariantList processors;
        for (int index : group.indices)
            processors.append(index);
        groups.append(QVariantMap{{"name", group.name},
                                  {"title", title(group.name)},
                                  {"efficiency", group.name == QLatin1String("Efficiency")},
                                  {"processors", processors}});
    }
    return groups;
}

void CoreColumns::read() {
    const CorePresentation cores =
        m_cell ? m_cell->variant().value<CorePresentation>() : CorePresentation();
    // Stored before the signals go out, so a handler that reads the properties gets the new value.
    // A tick that moves only the values emits valuesChanged alone.
    const CorePresentation previous = std::exchange(m_cores, cores);
    if (cores.groups != previous.groups)
        emit groupsChanged();
    if (cores.values != previous.values)
        emit valuesChanged();
    if (cores.labels != previous.labels)
        emit labelsChanged();
}
