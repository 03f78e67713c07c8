#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class QAction;
class QMenu;

// The icon in the system tray: a click toggles the panel; a right click, or a click with Alt
// held, opens a menu with Pin, Settings and Quit. Without a system tray the program runs without
// it.
class StatusItemController : public QObject {
    Q_OBJECT
public:
    static inline const QString closedImage = QStringLiteral("VantorelMenuBar-closed");
    static inline const QString openImage = QStringLiteral("VantorelMenuBar-open");

    StatusItemController(std::function<void()> toggle, std::function<void()> pin,
                         std::function<void()> settings, QObject* parent = nullptr);
    ~StatusItemController() override;

    // Shows or removes the icon; on while no tray is available leaves it removed.
    void setEnabled(bool on);
    void update(bool visible, bool pinned);

    QSystemTrayIcon* item() const { return m_item.get(); }
    QMenu* menu() const { return m_menu.get(); }
    // A click on the icon.
    void clicked(QSystemTrayIcon::ActivationReason reason, Qt::KeyboardModifiers modifiers);

private:
    void loadImages();
    void refresh();

    std::unique_ptr<QSystemTrayIcon> m_item;
    bool m_visible = false;
    bool m_pinned = false;
    std::function<void()> m_toggle;
    std::function<void()> m_pin;
    std::function<void()> m_settings;
    QHash<QString, QIcon> m_images;
    std::unique_ptr<QMenu> m_menu;
    QAction* m_pinAction = nullptr;
};
