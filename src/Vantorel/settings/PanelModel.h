/*
 * Keeps one copy of the panel's state and offers it in two forms: typed values for C++ and plain
 * strings, lists and flags for QML bindings. Settings sit in StoredSetting members, where assign
 * stores the new value and mirror does not; the other state is held in ordinary members. Requests
 * travel outward: a view calls an invokable, which emits a signal for the delegate to act on.
 * Results travel back through setters such as setLayout, and the matching change signal makes the
 * bindings read the property again.
 */
#pragma once

#include "BarShortcut.h"
#include "DisplaySupport.h"
#include "LoginItem.h"
#include "ModuleModels.h"
#include "ModulePreferences.h"
#include "NowPlayingStyle.h"
#include "Palette.h"
#include "PanelLayout.h"
#include "StoredSetting.h"
#include "WeatherStyle.h"

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

class UserDefaults;

// The one object the panel's views, the settings window and the delegate share: the module models
// (which ModuleModels starts and stops from the settings and `sampling`), every user setting (read
// at creation, written back on every assignment), the panel's transient state and the signals
// through which views ask the delegate to act. Main thread only.
class PanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The delegate owns the panel model")

    Q_PROPERTY(bool sampling READ sampling WRITE setSampling NOTIFY samplingChanged FINAL)
    Q_PROPERTY(
        QString panelGlass READ panelGlassId WRITE setPanelGlassId NOTIFY panelGlassChanged FINAL)
    Q_PROPERTY(
        QString barColors READ barColorsId WRITE setBarColorsId NOTIFY barColorsChanged FINAL)
    Q_PROPERTY(
        bool showMenuBar READ showMenuBar WRITE setShowMenuBar NOTIFY showMenuBarChanged FINAL)
    Q_PROPERTY(
        bool alwaysOnTop READ alwaysOnTop WRITE setAlwaysOnTop NOTIFY alwaysOnTopValueChanged FINAL)
    Q_PROPERTY(
        bool openAtLogin READ openAtLogin WRITE setOpenAtLogin NOTIFY openAtLoginChanged FINAL)
    Q_PROPERTY(QString loginItemNote READ loginItemNoteText NOTIFY loginItemNoteChanged FINAL)
    Q_PROPERTY(bool showNetworkVolumes READ showNetworkVolumes WRITE setShowNetworkVolumes NOTIFY
                   showNetworkVolumesChanged FINAL)
    Q_PROPERTY(QStringList moduleOrder READ moduleOrder NOTIFY modulesChanged FINAL)
    Q_PROPERTY(QStringList hiddenModules READ hiddenModules NOTIFY modulesChanged FINAL)
    Q_PROPERTY(QStringList collapsedModules READ collapsedModules NOTIFY modulesChanged FINAL)
    Q_PROPERTY(QStringList listedModules READ listedModules NOTIFY listingChanged FINAL)
    Q_PROPERTY(bool asksToChoose READ asksToChoose NOTIFY listingChanged FINAL)
    Q_PROPERTY(
        bool showPerCore READ showPerCore WRITE setShowPerCore NOTIFY showPerCoreChanged FINAL)
    Q_PROPERTY(bool showAppMemory READ showAppMemory WRITE setShowAppMemory NOTIFY
                   showAppMemoryChanged FINAL)
    Q_PROPERTY(bool pinned READ pinned WRITE setPinned NOTIFY pinnedChanged FINAL)
    Q_PROPERTY(bool contentVisible READ contentVisible WRITE setContentVisible NOTIFY
                   contentVisibleChanged FINAL)
    Q_PROPERTY(bool modulesMounted READ modulesMounted WRITE setModulesMounted NOTIFY
                   modulesMountedChanged FINAL)
    Q_PROPERTY(QString shortcutError READ shortcutErrorText NOTIFY shortcutErrorChanged FINAL)
    Q_PROPERTY(bool recording READ recording WRITE setRecording NOTIFY recordingChanged FINAL)
    Q_PROPERTY(QString layout READ layoutId NOTIFY layoutValueChanged FINAL)
    Q_PROPERTY(QString layoutScreenName READ layoutScreenName WRITE setLayoutScreenName NOTIFY
                   layoutScreenNameChanged FINAL)
    Q_PROPERTY(bool automaticUpdateChecks READ automaticUpdateChecks WRITE setAutomaticUpdateChecks
                   NOTIFY automaticUpdateChecksValueChanged FINAL)
    Q_PROPERTY(SystemStats* systemStats READ systemStats CONSTANT FINAL)
    Q_PROPERTY(NetworkStats* networkStats READ networkStats CONSTANT FINAL)
    Q_PROPERTY(StorageStats* storageStats READ storageStats CONSTANT FINAL)
    Q_PROPERTY(AppMemoryModel* appMemory READ appMemory CONSTANT FINAL)
    Q_PROPERTY(NowPlayingModel* nowPlaying READ nowPlaying CONSTANT FINAL)
    Q_PROPERTY(QString nowPlayingStyle READ nowPlayingStyleId WRITE setNowPlayingStyleId NOTIFY
                   nowPlayingStyleChanged FINAL)
    Q_PROPERTY(WeatherModel* weather READ weather CONSTANT FINAL)
    Q_PROPERTY(QString weatherStyle READ weatherStyleId WRITE setWeatherStyleId NOTIFY
                   weatherStyleChanged FINAL)

public:
    // One QString shared by the files that include this header. It is built during static
    // initialisation, so other static objects must not read it while they are being constructed.
    static inline const QString approvalNote =
        QStringLiteral("Approve Vantorel in System Settings › General › Login Items.");

    // Takes over the login item but receives `defaults` and `clock` by reference. The setters
    // below are given no UserDefaults, so the stored settings go on writing to the one passed
    // here, which must outlive the model's last assignment.
    PanelModel(UserDefaults& defaults, std::unique_ptr<LoginItem> loginItem, ModuleSources sources,
               Clock& clock, QObject* parent = nullptr);
    ~PanelModel() override;

    // Whether network volumes are listed, as stored in `defaults`.
    static bool showsNetworkVolumes(const UserDefaults& defaults);

    // These accessors hand out objects reached through m_models and pass on no ownership, so a
    // pointer kept by a view must not be used once the model is gone. The matching properties are
    // CONSTANT and have no change signal: replacing one of these objects during the model's life
    // would leave bindings on the old pointer.
    FramePublication& publication() { return m_models.publication(); }
    LiveStats& stats() { return m_models.stats(); }
    SystemStats* systemStats() { return stats().system(); }
    NetworkStats* networkStats() { return stats().network(); }
    StorageStats* storageStats() { return stats().storage(); }
    AppMemoryModel* appMemory() { return &m_models.appMemory(); }
    NowPlayingModel* nowPlaying() { return &m_models.nowPlaying(); }
    WeatherModel* weather() { return &m_models.weather(); }

    // Starts or stops module work to match the settings and `sampling`.
    void configureSampling();
    // Stops all sampling as the panel starts to close.
    void stopSampling();
    // Re-reads the login item's status without registering or unregistering anything.
    void refreshLoginItem();

    WeatherStyle weatherStyle() const { return m_weatherStyle.value(); }
    // The enum form is for C++. Writes from QML arrive as an identifier through setWeatherStyleId,
    // because the property is a string; the glass, bar colour and now playing settings are paired
    // in the same way.
    void setWeatherStyle(WeatherStyle style) { m_weatherStyle.assign(style); }
    bool sampling() const { return m_sampling; }
    void setSampling(bool sampling);
    PanelGlass panelGlass() const { return m_panelGlass.value(); }
    void setPanelGlass(PanelGlass glass) { m_panelGlass.assign(glass); }
    BarColorSet barColors() const { return m_barColors.value(); }
    void setBarColors(BarColorSet set) { m_barColors.assign(set); }
    NowPlayingStyle nowPlayingStyle() const { return m_nowPlayingStyle.value(); }
    void setNowPlayingStyle(NowPlayingStyle style) { m_nowPlayingStyle.assign(style); }
    bool showMenuBar() const { return m_showMenuBar.value(); }
    void setShowMenuBar(bool show);
    bool alwaysOnTop() const { return m_alwaysOnTop.value(); }
    void setAlwaysOnTop(bool onTop);
    // Read from a plain member, not a StoredSetting: the login item has a status of its own, which
    // refreshLoginItem fetches again, so a separately stored copy could disagree with it.
    bool openAtLogin() const { return m_openAtLogin; }
    void setOpenAtLogin(bool open);
    // No value means there is nothing to tell. loginItemNoteText turns that into an empty string,
    // since the QML property is a plain string.
    const std::optional<QString>& loginItemNote() const { return m_loginItemNote; }
    bool showNetworkVolumes() const { return m_showNetworkVolumes.value(); }
    void setShowNetworkVolumes(bool show);
    // To change one part, copy this value, edit the copy and pass the whole to setModules. The
    // order, hidden and collapsed lists all announce themselves through modulesChanged, so a
    // change to one makes bindings on the other two read again as well.
    const ModulePreferences& modules() const { return m_modules.value(); }
    void setModules(const ModulePreferences& modules);
    bool showPerCore() const { return m_showPerCore.value(); }
    void setShowPerCore(bool show) { m_showPerCore.assign(show); }
    bool showAppMemory() const { return m_showAppMemory.value(); }
    void setShowAppMemory(bool show);
    // Writing the `pinned` property from QML goes through setPinned and so is not stored. With
    // false in the defaults, setPinned(true) makes this return true for now, yet the next launch
    // reads false again; storePinned(true) is the call that lasts.
    bool pinned() const { return m_pinned.value(); }
    // Mirrors the pin without storing it.
    void setPinned(bool pinned) { m_pinned.mirror(pinned); }
    // Sets the pin and stores it for the next launch.
    void storePinned(bool pinned) { m_pinned.assign(pinned); }
    bool contentVisible() const { return m_contentVisible; }
    void setContentVisible(bool visible);
    bool modulesMounted() const { return m_modulesMounted; }
    void setModulesMounted(bool mounted);
    // ShortcutRecorder grabs this value again when recording ends without a new shortcut, so it
    // has to keep naming the last accepted one while recording runs.
    const BarShortcut& shortcut() const { return m_shortcut.value(); }
    // Mirrors the shortcut, which the delegate stores.
    void setShortcut(const BarShortcut& shortcut) { m_shortcut.mirror(shortcut); }
    // ShortcutRecorder clears this when recording begins and when a new shortcut is accepted, and
    // fills it when a combination is refused or the old shortcut cannot be grabbed again.
    const std::optional<QString>& shortcutError() const { return m_shortcutError; }
    void setShortcutError(const std::optional<QString>& error);
    bool recording() const { return m_recording; }
    // ShortcutRecorder reads this flag back to decide whether it takes a key press. Setting it
    // directly skips the release and renewed grab of the global shortcut that the recorder's begin
    // and end perform around it.
    void setRecording(bool recording);
    PanelLayout layout() const { return m_layout; }
    // Reports the layout in use. A view that wants another one calls layoutChosen instead, since
    // the `layout` property cannot be written.
    void setLayout(PanelLayout layout);
    QString layoutScreenName() const { return m_layoutScreenName; }
    void setLayoutScreenName(const QString& name);
    bool automaticUpdateChecks() const { return m_automaticUpdateChecks; }
    void setAutomaticUpdateChecks(bool automatic);

    // The views' side of the requests below.
    Q_INVOKABLE void pinPressed() { emit pinRequested(); }
    // Only announces the press and changes nothing in the model, so the model needs to know
    // nothing about windows.
    Q_INVOKABLE void settingsPressed() { emit settingsRequested(); }
    // `delta` is measured from the start of the drag, not from the previous report. Reports of 5,
    // 9 and 12 mean a movement of 12 in all, not 26, so a receiver has to apply each one to the
    // size the panel had when the drag began.
    Q_INVOKABLE void resizeDragged(double delta, bool done) { emit resizeRequested(delta, done); }
    Q_INVOKABLE void resizeHeightDragged(double delta, bool done) {
        emit resizeHeightRequested(delta, done);
    }
    // QSizeF serves here as a pair of movements, not as a size, and either part may be negative. A
    // drag of 12 and -5 gives QSizeF(12, -5), for which isValid() is false, so a receiver must not
    // use that test to drop reports.
    Q_INVOKABLE void resizeCornerDragged(double width, double height, bool done) {
        emit resizeCornerRequested(QSizeF(width, height), done);
    }
    // The invokable and the signal differ only in word order: views call resetHeightRequested, and
    // the delegate connects to heightResetRequested.
    Q_INVOKABLE void resetHeightRequested() { emit heightResetRequested(); }
    // Expanding or collapsing a section, and showing or hiding a module, by identifier.
    Q_INVOKABLE void setCollapsed(const QString& kind, bool collapsed);
    Q_INVOKABLE void setHidden(const QString& kind, bool hidden);
    // Moves the module at `from` in the order so that it ends up at `to`.
    Q_INVOKABLE void moveModule(int from, int to);
    // The settings window's side of the requests below.
    Q_INVOKABLE void recordPressed() { emit recordRequested(); }
    // Takes the layout as an identifier, the form layoutId returns and SettingsChoices lists as
    // `value`, while layoutRequested carries the enum.
    Q_INVOKABLE void layoutChosen(const QString& layout);
    // SettingsHost calls this for the window's Ctrl+Q too, so that key and a view's quit control
    // end in the same signal.
    Q_INVOKABLE void quitPressed() { emit quitRequested(); }
    Q_INVOKABLE void checkForUpdatesPressed() { emit updateCheckRequested(); }

    // The identifier getters return the same rawValue strings that SettingsChoices lists as
    // `value`, which lets a picker match the current setting to one of its entries.
    QString weatherStyleId() const { return WeatherStyles::rawValue(weatherStyle()); }
    void setWeatherStyleId(const QString& style);
    QString panelGlassId() const { return PanelGlasses::rawValue(panelGlass()); }
    void setPanelGlassId(const QString& glass);
    QString barColorsId() const { return BarColorSets::rawValue(barColors()); }
    QString nowPlayingStyleId() const { return NowPlayingStyles::rawValue(nowPlayingStyle()); }
    void setNowPlayingStyleId(const QString& style);
    void setBarColorsId(const QString& set);
    QString loginItemNoteText() const { return m_loginItemNote.value_or(QString()); }
    QStringList moduleOrder() const;
    QStringList hiddenModules() const;
    QStringList collapsedModules() const;
    QStringList listedModules() const;
    bool asksToChoose() const;
    QString shortcutErrorText() const { return m_shortcutError.value_or(QString()); }
    QString layoutId() const { return PanelLayouts::rawValue(m_layout); }

signals:
    void weatherStyleChanged();
    void samplingChanged();
    void panelGlassChanged();
    void barColorsChanged();
    void nowPlayingStyleChanged();
    void showMenuBarChanged();
    void alwaysOnTopValueChanged();
    void openAtLoginChanged();
    void loginItemNoteChanged();
    void showNetworkVolumesChanged();
    void modulesChanged();
    // Separate from modulesChanged: listedModules and asksToChoose are read again on this signal,
    // so code that alters what either returns has to emit it even when the stored module
    // preferences stay the same.
    void listingChanged();
    void showPerCoreChanged();
    void showAppMemoryChanged();
    void pinnedChanged();
    void contentVisibleChanged();
    void modulesMountedChanged();
    // No property of this class uses this signal. ShortcutRecorder passes it on as
    // shortcutTextChanged, which refreshes the text shown for the shortcut.
    void shortcutChanged();
    void shortcutErrorChanged();
    void recordingChanged();
    void layoutValueChanged();
    void layoutScreenNameChanged();
    void automaticUpdateChecksValueChanged();

    // Requests for the delegate. The views reach most through the invokable methods above; the
    // settings window emits the others itself. Nothing happens while none is connected.
    void pinRequested();
    void settingsRequested();
    // A resize strip's drag: the total movement since it began; `done` on the final report.
    void resizeRequested(double delta, bool done);
    void resizeHeightRequested(double delta, bool done);
    void resizeCornerRequested(QSizeF delta, bool done);
    void heightResetRequested();
    void layoutRequested(PanelLayout layout);
    void recordRequested();
    void quitRequested();
    void updateCheckRequested();
    // On every assignment, also of the same value, so the delegate re-applies the setting.
    void alwaysOnTopAssigned();
    void showMenuBarAssigned();
    // Only when the value changes.
    void automaticUpdateChecksSwitched(bool automatic);

private:
    void applyLoginItem();
    void setLoginItemNote(const std::optional<QString>& note);
    // `set` is a pointer to a member of ModulePreferences, so the caller picks which of its module
    // sets changes and one function can serve several of them. `kind` is the module's identifier.
    void setMembership(QSet<ModuleKind> ModulePreferences::*set, const QString& kind, bool member);
    QList<ModuleKind> listedKinds() const;

    // The const pointer cannot be reseated, so the model keeps the same login item from
    // construction to destruction.
    const std::unique_ptr<LoginItem> m_loginItem;
    StoredSetting<WeatherStyle> m_weatherStyle;
    StoredSetting<NowPlayingStyle> m_nowPlayingStyle;
    StoredSetting<PanelGlass> m_panelGlass;
    StoredSetting<BarColorSet> m_barColors;
    StoredSetting<bool> m_showMenuBar;
    StoredSetting<bool> m_alwaysOnTop;
    StoredSetting<bool> m_showNetworkVolumes;
    StoredSetting<ModulePreferences> m_modules;
    StoredSetting<bool> m_showPerCore;
    StoredSetting<bool> m_showAppMemory;
    StoredSetting<bool> m_pinned;
    StoredSetting<BarShortcut> m_shortcut;
    bool m_sampling = false;
    bool m_openAtLogin = false;
    std::optional<QString> m_loginItemNote;
    bool m_contentVisible = false;
    bool m_modulesMounted = false;
    std::optional<QString> m_shortcutError;
    bool m_recording = false;
    PanelLayout m_layout = PanelLayout::vertical;
    QString m_layoutScreenName;
    // Held outside StoredSetting, so an assignment does not store it by that route;
    // automaticUpdateChecksSwitched carries a changed value to the outside.
    bool m_automaticUpdateChecks = true;
    // Declared last on purpose of order: members are built from top to bottom and destroyed in
    // reverse, so the module models come up after the settings have their values and go away
    // before them. Moving this line up would let them meet settings that are not built yet.
    ModuleModels m_models;
};
