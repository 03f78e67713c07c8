#pragma once

#include "StatsSignpost.h"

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
