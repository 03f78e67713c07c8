/*
 * Checks that tasks given to a one-thread pool run singly, in the order asked, on the pool's
 * thread, even while another thread waits for one of them. The first test queues fifty tasks and
 * compares their traces; the second holds the pool's thread at a gate and watches a queued task
 * that is being waited for.
 */
#include "SerialExecutor.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <future>
#include <mutex>
#include <vector>

class TestSerialExecutor : public QObject {
    Q_OBJECT

private slots:
    void tasksRunOneAtATimeInTheOrderAskedOnTheExecutorsThread();
    void aWaitingThreadLeavesTheTaskToTheExecutor();
};

void TestSerialExecutor::tasksRunOneAtATimeInTheOrderAskedOnTheExecutorsThread() {
    QThreadPool executor;
    executor.setMaxThreadCount(1);
    // These vectors have no lock: the tasks must run one at a time, and the test reads them after
    // the pool is done.
    std::vector<int> order;
    std::vector<QThread*> threads;
    std::vector<QFuture<int>> answers;
    for (int i = 0; i < 50; ++i) {
        answers.push_back(SerialExecutor::run(&executor, [&order, &threads, i] {
            order.push_back(i);
            threads.push_back(QThread::currentThread());
            return i * i;
        }));
    }
    // An empty task queued last serves as a barrier: once it has finished, the fifty before it
    // have too.
    SerialExecutor::run(&executor, [] {}).waitForFinished();
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(answers[i].result(), i * i);
        QCOMPARE(order[i], i);
        QCOMPARE_NE(threads[i], QThread::currentThread());
        QCOMPARE(threads[i], threads.front());
    }
}

// A future that a waiting thread could run itself would let a task overtake those queued before
// it, beside the executor's thread and its state.
void TestSerialExecutor::aWaitingThreadLeavesTheTaskToTheExecutor() {
    QThreadPool executor;
    executor.setMaxThreadCount(1);
    QSemaphore gate;
    QThread* executorThread = nullptr;
    SerialExecutor::run(&executor, [&] {
        executorThread = QThread::currentThread();
        gate.acquire();
    });
    std::mutex order;
    QList<QString> events;
    QThread* ranOn = nullptr;
    QFuture<void> queued = SerialExecutor::run(&executor, [&] {
        ranOn = QThread::currentThread();
        const std::lock_guard lock(order);
        events.append(QStringLiteral("ran"));
    });
    std::future<void> waiter = std::async(std::launch::async, [&] { queued.waitForFinished(); });
    bool opened = false;
    // A failed check returns early; the executor's first task must still end.
    const auto open = qScopeGuard([&] {
        if (!opened)
            gate.release();
    });
    // A timeout is the right outcome: the wait must block while the gate is shut.
    QCOMPARE(waiter.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    {
        const std::lock_guard lock(order);
        QVERIFY(events.isEmpty());
        events.append(QStringLiteral("opened"));
    }
    // Set before the release so that the guard does not open the gate a second time.
    opened = true;
    gate.release();
    waiter.get();
    QCOMPARE(events, QList<QString>({QStringLiteral("opened"), QStringLiteral("ran")}));
    QCOMPARE(ranOn, executorThread);
}

QTEST_GUILESS_MAIN(TestSerialExecutor)
#include "tst_serialexecutor.moc"
