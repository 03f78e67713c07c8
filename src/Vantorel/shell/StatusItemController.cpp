#include "StatusItemController.h"

#include "Appearance.h"
#include "DisplaySupport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace {
// The one colour the image files are drawn in.
constexpr QByteArrayView templateColour = "#dcdcdc";
} // namespace

StatusItemController::StatusItemController(std::function<void()> toggle, std::function<void()> pin,
                                           std::function<void()> settings, QObject* parent)
    : QObject(parent)
    , m_toggle(std::move(toggle))
    , m_pin(std::move(pin))
    , m_settings(std::move(settings)) {
    loadImages();
    connect(&Appearance::instance(), &Appearance::changed, this, [this] {
        loadImages();
        refresh();
    });
}

// The images are templates: drawn in the text colour of the desktop's appearance, so they read on
// its trays, a light one as a dark one; an embedded icon shows the tray's own background.
void StatusItemController::loadImages() {
    m_images.clear();
    const QByteArray tint = Appearance::instance().text().name().toLatin1();
    for (const QString& name : {closedImage, openImage}) {
        QFile file(QStringLiteral(":/Vantorel/%1.svg").arg(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QSvgRenderer renderer(file.readAll().replace(templateColour, tint));
        if (!renderer.isValid())
            continue;
        QIcon icon;
        for (const int size : {16, 18, 22, 24, 32, 36, 48, 64}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            painter.end();
            // A pixmap once painted keeps its paint engine and the engine's path buffers, about
            // 15 KB, for as long as it lives; the icon keeps a plain copy.
            icon.addPixmap(pixmap.copy());
        }
        m_images.insert(name, icon);
    }
}

StatusItemController::~StatusItemController() = default;

void StatusItemController::setEnabled(bool on) {
    if (!on) {
        m_item.reset();
        m_menu.reset();
        m_pinAction = nullptr;
        return;
    }
    // Made even with no tray host yet: Qt embeds the icon in a tray that starts later, as on a
    // login where the program starts before the desktop's panel.
    if (m_item)
        return;
    m_menu = std::make_unique<QMenu>();
    m_pinAction = m_menu->addAction(QString(), this, [this] { m_pin(); });
    m_menu->addAction(QStringLiteral("Settings…"), QKeySequence(QStringLiteral("Ctrl+,")), this,
                      [this] { m_settings(); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Quit Vantorel"), QKeySequence::Quit, this,
                      [] { QCoreApplication::quit(); });
    m_item = std::make_unique<QSystemTrayIcon>();
    m_item->setContextMenu(m_menu.get());
    connect(m_item.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                clicked(reason, QGuiApplication::queryKeyboardModifiers());
            });
    refresh();
    m_item->show();
}

void StatusItemController::update(bool visible, bool pinned) {
    m_visible = visible;
    m_pinned = pinned;
    refresh();
}

void StatusItemController::refresh() {
    if (!m_item)
        return;
    m_item->setIcon(m_images.value(MenuBarState::asset(m_visible, m_pinned)));
    m_item->setToolTip(m_visible ? QStringLiteral("Close Vantorel")
                                 : QStringLiteral("Open Vantorel"));
    m_pinAction->setText(m_pinned ? QStringLiteral("Unpin") : QStringLiteral("Pin"));
}

// The tray shows the menu itself on a right click; Alt turns a left click into the same. An
// embedded icon reports the second of two quick clicks only as a double click, and it toggles
// like any other.
void StatusItemController::clicked(QSystemTrayIcon::ActivationReason reason,
                                   Qt::KeyboardModifiers modifiers) {
    if ((reason != QSystemTrayIcon::Trigger && reason != QSystemTrayIcon::DoubleClick) || !m_item)
        return;
    if (modifiers & Qt::AltModifier)
        m_menu->popup(QCursor::pos());
    else
        m_toggle();
}
