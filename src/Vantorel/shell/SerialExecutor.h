#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

namespace SerialExecutor {

template <class Result> using SharedPromise = std::shared_ptr<QPromise<Result>>;

// Runs `body` on `executor`, a pool of one thread that keeps an actor's state, after the tasks
// queued before it, and hands it the started promise of the answer: `body` finishes it then, or
// later from a callback it leaves on the executor. The future is a promise's rather than a
// QtConcurrent task's: a thread that waits on a task's future runs the task itself when it has
// not started yet, beside the executor's own thread and ahead of the queue.
template <class Result, class Body>
QFuture<Result> runWithPromise(QThreadPool* executor, Body&& body) {
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> answer = promise->future();
    executor->start([promise = std::move(promise), body = std::forward<Body>(body)]() mutable {
        body(promise);
    });
    return answer;
}

// Answers `promise` with `result` and finishes it.
template <class Result> void settle(QPromise<Result>& promise, Result result) {
    promise.addResult(std::move(result));
    promise.finish();
}

// Runs `body` on `executor` as above and answers what it returns.
template <class Body> QFuture<std::invoke_result_t<Body>> run(QThreadPool* executor, Body&& body) {
    using Result = std::invoke_result_t<Body>;
    return runWithPromise<Result>(
        executor, [body = std::forward<Body>(body)](const SharedPromise<Result>& promise) mutable {
            if constexpr (std::is_void_v<Result>) {
                body();
                promise->finish();
            } else {
                settle(*promise, body());
            }
        });
}

} // namespace SerialExecutor
