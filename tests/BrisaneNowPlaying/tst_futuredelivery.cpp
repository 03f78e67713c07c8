/*
 * Checks whenFinished(), which passes a future's result to a handler on the thread of a context
 * object and returns a future for the handler's own result. The tests cover a result from a pool
 * thread, a future already finished, a canceled one, a context destroyed early and many futures
 * finishing while handlers are attached. Handlers run on the test thread, so they change local
 * variables without locks.
 */
#include "FutureDelivery.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <memory>

class TestFutureDelivery : public QObject {
    Q_OBJECT

private slots:
    void aResultFromAnotherThreadArrivesOnTheContextsThread();
    void aFinishedFutureIsHandledAtOnce();
    void nothingIsHandledForACanceledFuture();
    void nothingIsHandledOnceTheContextIsGone();
    void everyFutureFinishedBesideTheAttachingIsHandledOnce();
};

void TestFutureDelivery::aResultFromAnotherThreadArrivesOnTheContextsThread() {
    QThreadPool pool;
    QSemaphore gate;
    // The job waits at the gate, so the future is certainly unfinished when the handler is
    // attached.
    const QFuture<int> computed = QtConcurrent::run(&pool, [&gate] {
        gate.acquire();
        return 20;
    });
    QObject context;
    QThread* handledOn = nullptr;
    int calls = 0;
    const QFuture<QString> answer = whenFinished(computed, &context, [&](int value) {
        handledOn = QThread::currentThread();
        ++calls;
        return QString::number(value + 1);
    });
    gate.release();
    QTRY_VERIFY(answer.isFinished());
    QCOMPARE(answer.result(), QStringLiteral("21"));
    QCOMPARE(handledOn, QThread::currentThread());
    // Gives a wrongly queued second call the chance to run before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(calls, 1);
}

void TestFutureDelivery::aFinishedFutureIsHandledAtOnce() {
    QObject context;
    bool handled = false;
    whenFinished(QtFuture::makeReadyFuture(), &context, [&] { handled = true; });
    // No event loop has run in between, so the handler must have been called inside
    // whenFinished().
    QVERIFY(handled);
}

void TestFutureDelivery::nothingIsHandledForACanceledFuture() {
    QObject context;
    QPromise<int> promise;
    promise.start();
    bool handled = false;
    const QFuture<int> answer = whenFinished(promise.future(), &context, [&](int value) {
        handled = true;
        return value;
    });
    promise.future().cancel();
    promise.finish();
    // The returned future must still end, as canceled, or whoever waits for it would hang.
    QTRY_VERIFY(answer.isFinished());
    QVERIFY(answer.isCanceled());
    QVERIFY(!handled);
}

void TestFutureDelivery::nothingIsHandledOnceTheContextIsGone() {
    auto context = std::make_unique<QObject>();
    QPromise<int> promise;
    promise.start();
    bool handled = false;
    const QFuture<void> answer =
        whenFinished(promise.future(), context.get(), [&](int) { handled = true; });
    // The context dies before the result exists, so the handler has nowhere left to run.
    context.reset();
    promise.addResult(1);
    promise.finish();
    QCoreApplication::processEvents();
    QVERIFY(answer.isCanceled());
    QVERIFY(!handled);
}

// Attached while a pool thread may be finishing the very future: each is handled once, never
// twice and never with a result of another.
void TestFutureDelivery::everyFutureFinishedBesideTheAttachingIsHandledOnce() {
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    QObject context;
    constexpr int count = 5000;
    QList<int> handled(count, 0);
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        // i is captured by value because a handler may run after the loop has moved on.
        whenFinished(QtConcurrent::run(&pool, [i] { return i; }), &context, [&, i](int value) {
            ++handled[i];
            wrong += value != i;
        });
    }
    pool.waitForDone();
    // Waiting for at least one call rather than exactly one lets a double delivery through to the
    // final comparison, where it fails as a wrong count.
    QTRY_VERIFY(std::all_of(handled.begin(), handled.end(), [](int calls) { return calls >= 1; }));
    QCoreApplication::processEvents();
    QCOMPARE(wrong, 0);
    QCOMPARE(handled, QList<int>(count, 1));
}

QTEST_GUILESS_MAIN(TestFutureDelivery)
#include "tst_futuredelivery.moc"
