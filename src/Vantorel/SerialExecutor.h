#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <type_traits>
#include <utility>

namespace SerialExecutor {

// Runs `body` on `executor`, a pool of one thread that keeps an actor's state. A thread that waits
// on a future of QtConcurrent::run runs the task itself when it has not started yet, beside the
// executor's own thread and ahead of the tasks queued before it; the continuation handed out here
// can only be waited for.
template <class Body> auto run(QThreadPool* executor, Body&& body) {
    using Result = std::invoke_result_t<Body>;
    QFuture<Result> task = QtConcurrent::run(executor, std::forward<Body>(body));
    if constexpr (std::is_void_v<Result>)
        return task.then(QtFuture::Launch::Sync, [] {});
    else
        return task.then(QtFuture::Launch::Sync, [](Result result) { return result; });
}

} // namespace SerialExecutor
