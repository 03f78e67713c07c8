/*
 * Simulates a clock for tests by keeping scheduled actions in a list and running them inside
 * advance(), on the caller's thread. The list and the timer handed to the caller share each entry,
 * so dropping the timer cancels its action.
 */
#pragma once

#include "Clock.h"

#include <QList>

#include <algorithm>
#include <memory>

// Time stands still until advance(); due actions run in time order, including those that other
// actions scheduled meanwhile.
class ManualClock : public Clock {
public:
    struct Entry {
        qint64 due;
        // Breaks ties between equal due times, so actions due together run in the order they were
        // scheduled.
        quint64 order;
        std::function<void()> action;
        bool cancelled = false;
    };

    class Timer : public ClockTimer {
    public:
        explicit Timer(std::shared_ptr<Entry> entry)
            : m_entry(std::move(entry)) {}
        // The entry stays listed, only marked, until advance() sweeps it out.
        ~Timer() override { m_entry->cancelled = true; }

    private:
        std::shared_ptr<Entry> m_entry;
    };

    // Milliseconds on the monotonic clock; the wall clock is `wallOffset` seconds ahead of it.
    qint64 now = 0;
    // Changing this shifts wall time alone. With now at 1500, monotonicTime() gives 1.5 and
    // wallTime() 1700000001.5.
    double wallOffset = 1'700'000'000;

    double wallTime() const override { return wallOffset + double(now) / 1000; }
    double monotonicTime() const override { return double(now) / 1000; }
    std::unique_ptr<ClockTimer> after(std::chrono::milliseconds delay,
                                      std::function<void()> action) override {
        auto entry =
            std::make_shared<Entry>(Entry{now + delay.count(), m_next++, std::move(action)});
        m_entries.append(entry);
        return std::make_unique<Timer>(entry);
    }

    void advance(qint64 milliseconds) {
        const qint64 end = now + milliseconds;
        while (true) {
            // Swept on each pass, because the action just run may have cancelled others.
            m_entries.removeIf([](const auto& entry) { return entry->cancelled; });
            auto next = std::min_element(
                m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
                    return std::pair(a->due, a->order) < std::pair(b->due, b->order);
                });
            if (next == m_entries.end() || (*next)->due > end)
                break;
            // This copy keeps the entry alive once it leaves the list, even if its action destroys
            // the timer.
            std::shared_ptr<Entry> entry = *next;
            m_entries.erase(next);
            // Time stops at the due moment, so a delay requested inside the action counts from
            // there. With now at 0, an action due at 100 that asks for 50 more gets 150, and
            // advance(120) leaves that one waiting. The maximum keeps a negative delay from
            // turning time back.
            now = std::max(now, entry->due);
            entry->cancelled = true;
            entry->action();
        }
        now = end;
    }

    // Whether an action waits to run at `due`, in milliseconds on the monotonic clock.
    bool waitsUntil(qint64 due) const {
        return std::any_of(m_entries.begin(), m_entries.end(), [due](const auto& entry) {
            return !entry->cancelled && entry->due == due;
        });
    }

    int pending() const {
        return int(std::count_if(m_entries.begin(), m_entries.end(),
                                 [](const auto& entry) { return !entry->cancelled; }));
    }

private:
    QList<std::shared_ptr<Entry>> m_entries;
    quint64 m_next = 0;
};
