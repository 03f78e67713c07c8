/*
 * Draws the settings view into an image as tall as its form and saves it as a PNG. A model, a
 * shortcut recorder and a place search are built on the stored settings and handed to the QML view
 * as initial properties. The view is first laid out at a provisional size to learn the form's
 * height, then resized and painted over several hand-driven frames. The platform must be chosen
 * before the application object exists, and the window must have its final size before the image
 * is made from it.
 */
#include "RenderSettings.h"

#include "Appearance.h"
#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "DesktopPlatform.h"
#include "EventLoopClock.h"
#include "HotKey.h"
#include "ModeArguments.h"
#include "PanelModel.h"
#include "PlaceSearch.h"
#include "ShortcutRecorder.h"
#include "ViewEngine.h"

#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QSaveFile>
#include <QtMath>

namespace {

// Searches depth first, children in order, and returns the first item with that object name, which
// may be `root` itself. A null root gives null.
QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace

int renderSettings(const QStringList& arguments) {
    const auto invocation = ModeArguments::parseFor(arguments, ModeArguments::Mode::renderSettings);
    if (!invocation)
        return 2;
    // Opened before anything is painted, so that a path that cannot be written fails at once.
    QSaveFile output(invocation->file);
    if (!output.open(QIODevice::WriteOnly))
        return ModeArguments::fail(ModeArguments::notWritten(output));
    qputenv("QT_QUICK_BACKEND", "software");
    // Must come before the application object, which picks its platform plugin on construction.
    DesktopPlatform::chooseDisplayServer();
    static int argc = 1;
    static char name[] = "vantorel";
    static char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    Appearance::instance().setSource(
        std::make_unique<FixedAppearanceSource>(AppearanceSettings{.dark = *invocation->dark}));

    DefaultsFile& defaults = DefaultsFile::standard();
    EventLoopClock clock;
    PanelModel model(defaults, std::make_unique<AutostartEntry>(AutostartEntry::standard()),
                     DesktopPlatform::moduleSources(), clock);
    model.setShortcut(HotKey::saved(defaults));
    model.setAutomaticUpdateChecks(false);
    const std::unique_ptr<KeyGrabber> keys = DesktopPlatform::keys();
    ShortcutRecorder recorder(model, defaults, nullptr, *keys);
    PlaceSearch places(defaults, clock);

    // The engine, model, recorder and places are declared before the view object, so the view is
    // destroyed while everything it binds to still exists.
    QQmlEngine engine;
    ViewEngine::prepare(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Vantorel/SettingsView.qml")));
    const std::unique_ptr<QObject> object(component.createWithInitialProperties(
        {{QStringLiteral("model"), QVariant::fromValue(&model)},
         {QStringLiteral("recorder"), QVariant::fromValue(&recorder)},
         {QStringLiteral("places"), QVariant::fromValue(&places)}}));
    // Null both when the component failed to create anything and when its root is not a visual
    // item.
    auto* view = qobject_cast<QQuickItem*>(object.get());
    if (!view)
        return ModeArguments::fail(component.errorString());

    QQuickRenderControl control;
    QQuickWindow window(&control);
    view->setParentItem(window.contentItem());
    view->setSize(QSizeF(440, 640));
    // Layouts compute their sizes while polishing, so the form's height would not be reliable
    // before this pass.
    control.polishItems();
    // Tall enough for the whole form, so nothing is scrolled away.
    const QQuickItem* form = findItem(view, QStringLiteral("form"));
    // A form of 912.4 gives 913, so its last row is not cut. If no item is named "form", the
    // provisional 640 stays.
    const int height = form ? qCeil(form->height()) : 640;
    // Resized before the image is created, because the image takes its size from the window.
    window.resize(440, height);
    view->setSize(QSizeF(440, height));
    QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.setRenderTarget(QQuickRenderTarget::fromPaintDevice(&image));
    // The layouts settle over a few polish passes, as over a real window's first frames; each
    // frame repaints only what changed.
    image.fill(Appearance::instance().window());
    for (int pass = 0; pass < 3; ++pass) {
        // Delivers events queued by the previous pass, such as deferred layout requests, so that
        // the next polish can act on them.
        QCoreApplication::processEvents();
        control.polishItems();
        control.beginFrame();
        control.sync();
        control.render();
        control.endFrame();
    }
    // The target file is replaced only by commit, so a failed save leaves an earlier file
    // untouched.
    if (image.isNull() || !image.save(&output, "PNG") || !output.commit())
        return ModeArguments::fail(ModeArguments::notWritten(output));
    return 0;
}
