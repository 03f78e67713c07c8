#pragma once

#include "StatsSignpost.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <thread>

// Traces `rounds` times from the calling thread ("Apply" around "Format") and, at the same time,
// from one worker ("Memory", then "Network"); returns how many of the explicit begin calls got a
// non-zero identifier.
inline int traceFromTwoThreads(int rounds) {
    int issued = 0;
    std::thread worker([&issued, rounds] {
        int workerIssued = 0;
        for (int i = 0; i < rounds; ++i) {
            const quint64 id = StatsSignpost::begin("Memory");
            workerIssued += id != 0;
            StatsSignpost::end("Memory", id);
            StatsSignpost::measure("Network", [] {});
        }
        issued += workerIssued;
    });
    int mainIssued = 0;
    for (int i = 0; i < rounds; ++i) {
        StatsSignpost::measure("Apply", [&mainIssued] {
            const quint64 id = StatsSignpost::begin("Format");
            mainIssued += id != 0;
            StatsSignpost::end("Format", id);
        });
    }
    worker.join();
    return issued + mainIssued;
}

// One begin or end of a traced interval, as a sink or a trace file recorded it.
struct TraceEvent {
    quint64 thread;
    bool begin;
    QString name;
    quint64 id;
};

// What is wrong with how `events` nest, or empty: identifiers unique and non-zero, every end
// closing the innermost open interval of its thread, nothing left open.
inline QString nestingFault(const QList<TraceEvent>& events) {
    QHash<quint64, QList<const TraceEvent*>> open;
    QSet<quint64> ids;
    for (const TraceEvent& event : events) {
        QList<const TraceEvent*>& stack = open[event.thread];
        if (event.begin) {
            if (event.id == 0 || ids.contains(event.id))
                return QStringLiteral("identifier %1 reused or zero").arg(event.id);
            ids.insert(event.id);
            stack.append(&event);
        } else if (stack.isEmpty() || stack.last()->name != event.name ||
                   stack.last()->id != event.id) {
            return QStringLiteral("%1 %2 ends what it did not begin").arg(event.name).arg(event.id);
        } else {
            stack.removeLast();
        }
    }
    for (const QList<const TraceEvent*>& stack : std::as_const(open)) {
        if (!stack.isEmpty())
            return QStringLiteral("%1 never ends").arg(stack.last()->name);
    }
    return {};
}

// Per thread, the interval names in the order they first began, joined with ",", sorted.
inline QStringList threadSequences(const QList<TraceEvent>& events) {
    QHash<quint64, QStringList> names;
    for (const TraceEvent& event : events) {
        if (event.begin && !names[event.thread].contains(event.name))
            names[event.thread].append(event.name);
    }
    QStringList sequences;
    for (const QStringList& list : std::as_const(names))
        sequences.append(list.join(u','));
    sequences.sort();
    return sequences;
}
