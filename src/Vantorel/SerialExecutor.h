#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>
#include <utility>

namespace SerialExecutor {

// Runs `body` on `executor`, a pool of one thread that keeps an actor's state, after the tasks
// queued before it. The future is a promise's rather than a QtConcurrent task's: a thread that
// waits on a task's future runs the task itself when it has not started yet, beside the executor's
// own thread and ahead of the queue.
template <class Body> QFuture<std::invoke_result_t<Body>> run(QThreadPool* executor, Body&& body) {
    using Result = std::invoke_result_t<Body>;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> answer = promise->future();
    executor->start([promise, body = std::forward<Body>(body)]() mutable {
        if constexpr (std::is_void_v<Result>)
            body();
        else
            promise->addResult(body());
        promise->finish();
    });
    return answer;
}

} // namespace SerialExecutor
