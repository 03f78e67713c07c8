/*
 * Renders the panel once, without a display, and saves the picture as a PNG. Counting wrappers sit
 * around the stats and storage readers and forward their calls, so that the function knows when
 * enough samples have come through the real model. Control runs straight down: output file,
 * environment, application, model, view, then a chain of nested event loops that each end on a
 * signal or a timeout, and finally one hand-driven frame. The environment has to be set before the
 * application is constructed, and the locals that callbacks refer to are declared before the model
 * so that they outlive it.
 */
#include "RenderPanel.h"

#include "Appearance.h"
#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "EventLoopClock.h"
#include "FutureDelivery.h"
#include "ModeArguments.h"
#include "PanelModel.h"
#include "PanelResize.h"
#include "PanelViewHost.h"
#include "PortalAppearance.h"

#include <QDBusConnection>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>
#include <QtMath>

namespace {

// Passes a reader through, counting the ticks it prepared.
class CountingSource : public StatsSource {
public:
    CountingSource(std::unique_ptr<StatsSource> inner, std::function<void()> prepared)
        : m_inner(std::move(inner))
        , m_prepared(std::move(prepared)) {}
    QFuture<void> begin(bool system, bool network) override {
        return m_inner->begin(system, network);
    }
    // The result is handed on unchanged once the inner future finishes. An empty result is not
    // counted, so a tick that prepared nothing cannot end the wait in renderPanel early.
    QFuture<std::optional<PreparedStats>> prepared() override {
        // The callback holds its own copy of the function, so it does not depend on this object
        // still existing when the future finishes.
        return whenFinished(m_inner->prepared(), qApp,
                            [notify = m_prepared](std::optional<PreparedStats> prepared) {
                                if (prepared)
                                    notify();
                                return prepared;
                            });
    }
    QFuture<void> stop() override { return m_inner->stop(); }

private:
    std::unique_ptr<StatsSource> m_inner;
    std::function<void()> m_prepared;
};

// Passes the storage reader through, counting the samples it answered.
class CountingStorage : public StorageSource {
public:
    CountingStorage(std::unique_ptr<StorageSource> inner, std::function<void()> sampled)
        : m_inner(std::move(inner))
        , m_sampled(std::move(sampled)) {}
    QFuture<void> claim(qint64 session) override { return m_inner->claim(session); }
    QFuture<void> release(qint64 session) override { return m_inner->release(session); }
    QFuture<bool> checkMounts(bool networkVolumes, qint64 session) override {
        return m_inner->checkMounts(networkVolumes, session);
    }
    QFuture<void> mountsChanged(qint64 session) override { return m_inner->mountsChanged(session); }
    QFuture<void> namesChanged(qint64 session) override { return m_inner->namesChanged(session); }
    QFuture<bool> refreshSpaces(bool networkVolumes, qint64 session) override {
        return m_inner->refreshSpaces(networkVolumes, session);
    }
    QFuture<double> refreshBackup(qint64 session) override {
        return m_inner->refreshBackup(session);
    }
    // Works like CountingSource::prepared: an answer without a presentation passes through
    // uncounted.
    QFuture<std::optional<StoragePresentation>> sample(qint64 session) override {
        return whenFinished(m_inner->sample(session), qApp,
                            [notify = m_sampled](std::optional<StoragePresentation> presentation) {
                                if (presentation)
                                    notify();
                                return presentation;
                            });
    }

private:
    std::unique_ptr<StorageSource> m_inner;
    std::function<void()> m_sampled;
};

// In milliseconds, counted from the start of sampling and not from the moment the wait begins.
constexpr qint64 nowPlayingWait = 3000;

} // namespace

int renderPanel(const QStringList& arguments) {
    const auto invocation = ModeArguments::parseFor(arguments, ModeArguments::Mode::renderPanel);
    // A missing invocation ends the run with status 2, before any file or application object is
    // made.
    if (!invocation)
        return 2;
    // Opened before anything is painted, so that a path that cannot be written fails at once.
    QSaveFile output(invocation->file);
    if (!output.open(QIODevice::WriteOnly))
        return ModeArguments::fail(ModeArguments::notWritten(output));
    // No display is needed: render offscreen with the software scene graph.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads these variables while the application object is constructed, so setting them later
    // would have no effect.
    qputenv("QT_QUICK_BACKEND", "software");
    // QGuiApplication keeps references to argc and argv for its whole life, hence statics with a
    // null-terminated array instead of temporaries.
    static int argc = 1;
    static char name[] = "vantorel";
    static char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    const bool horizontal = invocation->horizontal.value_or(false);
    const PanelLayout layout = horizontal ? PanelLayout::horizontal : PanelLayout::vertical;
    DefaultsFile& defaults = DefaultsFile::standard();
    // A width given as an argument wins. Otherwise the horizontal layout takes 1280 and the
    // vertical one the width the user last stored.
    const double width =
        invocation->width.value_or(horizontal ? 1280 : PanelResize::storedWidth(defaults));
    const double height = invocation->height.value_or(horizontal ? 320 : 760);
    if (invocation->dark) {
        Appearance::instance().setSource(
            std::make_unique<FixedAppearanceSource>(AppearanceSettings{.dark = *invocation->dark}));
    } else {
        Appearance::instance().setSource(
            std::make_unique<PortalAppearanceSource>(QDBusConnection::sessionBus()));
    }

    // The first tick has no processor usage or rates yet; the second has everything. Only the
    // shown modules that sample are waited for.
    int ticks = 0;
    int samples = 0;
    bool statsShown = false;
    bool storageShown = false;
    QEventLoop ticking;
    // A group that is not shown does not hold up the picture. With only storage shown, two storage
    // samples are enough whatever `ticks` is; with neither shown this is true at once and the wait
    // is skipped.
    const auto ready = [&] {
        return (!statsShown || ticks >= 2) && (!storageShown || samples >= 2);
    };
    // Makes the callback for one counter. It refers to the counter, `ready` and `ticking` rather
    // than copying them, so all of these must stay alive as long as the sources that hold the
    // callback.
    const auto counted = [&](int& count) {
        return [&] {
            ++count;
            if (ready())
                ticking.quit();
        };
    };
    ModuleSources sources = DesktopPlatform::moduleSources();
    // The capture moves the platform's own factory into the lambda before the assignment replaces
    // it, so `machine` is the original and not this wrapper.
    sources.stats = [&, machine = std::move(sources.stats)] {
        return std::make_unique<CountingSource>(machine(), counted(ticks));
    };
    sources.storage =
        std::make_unique<CountingStorage>(std::move(sources.storage), counted(samples));
    // Declared before the model, which uses it, and so destroyed after it.
    EventLoopClock clock;
    PanelModel model(defaults, std::make_unique<AutostartEntry>(AutostartEntry::standard()),
                     std::move(sources), clock);
    model.setLayout(layout);
    model.setModulesMounted(true);
    model.setContentVisible(true);

    PanelViewHost host;
    const std::unique_ptr<QQuickItem> panel = host.create(model, false);
    if (!panel)
        return ModeArguments::fail(QStringLiteral("the panel view could not be created"));
    // Drawn straight into an ARGB image, so the rounded corners stay clear as on the real
    // window.
    QQuickRenderControl control;
    // A window tied to a render control is not shown and does not paint by itself; it draws when
    // the control is told to, near the end of this function.
    QQuickWindow window(&control);
    window.setColor(Qt::transparent);
    // Rounded up so that a fractional size is not cut off: a width of 300.5 gives an image 301
    // pixels wide, while the panel keeps 300.5.
    window.resize(qCeil(width), qCeil(height));
    panel->setParentItem(window.contentItem());
    panel->setSize(QSizeF(width, height));
    // The render target only points to this image, so the image must stay in place and keep its
    // size until the frame has been drawn.
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.setRenderTarget(QQuickRenderTarget::fromPaintDevice(&image));

    // Settled before sampling starts, because the counting callbacks ask `ready` and would
    // otherwise see both flags still false.
    statsShown = model.modules().isActive(ModuleKind::system) ||
                 model.modules().isActive(ModuleKind::network);
    storageShown = model.modules().isActive(ModuleKind::storage);
    model.stats().start();
    // This only records the flag. configureSampling passes it on to the module models, so it has
    // to come second.
    model.setSampling(true);
    model.configureSampling();
    QElapsedTimer sampling;
    sampling.start();
    if (!ready()) {
        // The loop ends either through the counters or after 15 s. It does not say which, so
        // `ready` is asked again afterwards.
        QTimer::singleShot(15000, &ticking, &QEventLoop::quit);
        ticking.exec();
    }
    if (!ready())
        return ModeArguments::fail(QStringLiteral("no sampling ticks arrived"));
    // A shown list of applications is drawn with its first sample, not as "Reading…".
    AppMemoryModel* apps = model.appMemory();
    // Skipped when the list is not shown or has already loaded during the wait above, since its
    // signal might then not come again.
    if (apps->active() && !apps->loaded()) {
        QEventLoop loading;
        QObject::connect(apps, &AppMemoryModel::loadedChanged, &loading, &QEventLoop::quit);
        QTimer::singleShot(15000, &loading, &QEventLoop::quit);
        loading.exec();
        if (!apps->loaded())
            return ModeArguments::fail(QStringLiteral("no list of applications arrived"));
    }
    // The weather, when shown, gets a few seconds to arrive (or to fail).
    if (model.weather()->active() && !model.weather()->snapshot()) {
        // Either signal or the 5 s limit ends this wait. Unlike the waits above, running out of
        // time is no error here: the panel is drawn as it then stands.
        QEventLoop weather;
        QObject::connect(model.weather(), &WeatherModel::snapshotChanged, &weather,
                         &QEventLoop::quit);
        QObject::connect(model.weather(), &WeatherModel::failureChanged, &weather,
                         &QEventLoop::quit);
        QTimer::singleShot(5000, &weather, &QEventLoop::quit);
        weather.exec();
    }
    // The adapter reports at once when a player plays; give it up to 3 s from its start.
    const NowPlayingService* service = model.nowPlaying()->service();
    // Time already spent counts. If the earlier waits took 1200 ms, at most 1800 ms remain; after
    // 3000 ms or more this step is skipped.
    if (service && !service->track() && sampling.elapsed() < nowPlayingWait) {
        QEventLoop reporting;
        QObject::connect(service, &NowPlayingService::trackChanged, &reporting, &QEventLoop::quit);
        QTimer::singleShot(nowPlayingWait - sampling.elapsed(), &reporting, &QEventLoop::quit);
        reporting.exec();
    }
    // Let the publication window close and the content fade in.
    QEventLoop settling;
    QTimer::singleShot(400, &settling, &QEventLoop::quit);
    settling.exec();

    // A new QImage has undefined contents, so it is cleared before the frame is drawn over it.
    image.fill(Qt::transparent);
    // Polishing settles the layout and must come before sync, which copies the items' state into
    // the scene graph that render then draws.
    control.polishItems();
    control.beginFrame();
    control.sync();
    control.render();
    control.endFrame();
    // Sampling stops only after the frame is finished, so stopping cannot alter the picture.
    model.stopSampling();
    // QSaveFile writes to a temporary file and replaces the target in commit. Each earlier return
    // therefore leaves an existing file at that path as it was.
    if (image.isNull() || !image.save(&output, "PNG") || !output.commit())
        return ModeArguments::fail(ModeArguments::notWritten(output));
    return 0;
}
