#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>

#include <functional>
#include <memory>
#include <type_traits>

namespace FutureDelivery {

template <class T, class Handle> struct Answer { using Type = std::invoke_result_t<Handle, T>; };
template <class Handle> struct Answer<void, Handle> { using Type = std::invoke_result_t<Handle>; };

} // namespace FutureDelivery

// Calls `handle` with the result of `future` on `context`'s thread once the future finishes (at
// once when it already has), and answers what `handle` returns. It stands in for
// QFuture::then(context, …) on futures another thread finishes: Qt 6.4 runs such a continuation a
// second time, with its promise already moved away, when then() finds the future finished while
// the finishing thread has yet to run it. A watcher learns of the end under the future's own lock,
// exactly once. Nothing is called when the future was canceled or `context` is gone; the answer is
// then canceled too.
template <class T, class Handle>
auto whenFinished(const QFuture<T>& future, QObject* context, Handle&& handle) {
    using Result = typename FutureDelivery::Answer<T, std::decay_t<Handle>>::Type;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    QFuture<Result> answer = promise->future();
    auto settle = [promise, handle = std::forward<Handle>(handle)](const QFuture<T>& done) mutable {
        if (done.isCanceled()) {
            promise->future().cancel();
            promise->finish();
            return;
        }
        if constexpr (std::is_void_v<T> && std::is_void_v<Result>)
            std::invoke(handle);
        else if constexpr (std::is_void_v<T>)
            promise->addResult(std::invoke(handle));
        else if constexpr (std::is_void_v<Result>)
            std::invoke(handle, done.result());
        else
            promise->addResult(std::invoke(handle, done.result()));
        promise->finish();
    };
    if (future.isFinished()) {
        settle(future);
        return answer;
    }
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, settle = std::move(settle)]() mutable {
                         watcher->deleteLater();
                         settle(watcher->future());
                     });
    watcher->setFuture(future);
    return answer;
}
