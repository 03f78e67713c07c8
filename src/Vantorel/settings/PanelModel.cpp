/*
 * Holds the panel's settings and transient state, and tells the views and the module models when
 * they change. Stored settings are members that pair a stored form with a change signal, while
 * transient ones are plain fields whose signals are sent only on a real change. Setters that
 * affect what is sampled end in configureSampling, which passes the complete current state to the
 * module models. The list of shown modules is computed on demand, so the code that changes its
 * inputs has to emit listingChanged.
 */
#include "PanelModel.h"

#include "ModuleListing.h"
#include "UserDefaults.h"

namespace {

// These names are the keys in the user's stored settings. Renaming one leaves the value saved
// under the old name unread.
const QString showMenuBarKey = QStringLiteral("showMenuBar");
const QString alwaysOnTopKey = QStringLiteral("alwaysOnTop");
const QString panelGlassKey = QStringLiteral("panelGlass");
const QString barColorSetKey = QStringLiteral("barColorSet");
const QString showNetworkVolumesKey = QStringLiteral("showNetworkVolumes");
const QString showPerCoreKey = QStringLiteral("showPerCore");
const QString showAppMemoryKey = QStringLiteral("showAppMemory");
const QString keepsOpenKey = QStringLiteral("keepsOpen");

// Shared by the member and by the static showsNetworkVolumes, so that both use the same key and
// the same default.
StoredForm<bool> networkVolumesForm() {
    return StoredForms::boolean(showNetworkVolumesKey, false);
}

// Order, hidden and collapsed live under three keys but are read and written together as one
// value.
StoredForm<ModulePreferences> modulesForm() {
    return {[](const UserDefaults& defaults) {
                return ModulePreferences::stored(defaults.value(ModulePreferences::orderKey),
                                                 defaults.value(ModulePreferences::hiddenKey),
                                                 defaults.value(ModulePreferences::collapsedKey));
            },
            [](const ModulePreferences& modules, UserDefaults& defaults) {
                defaults.setValue(ModulePreferences::orderKey, modules.storedOrder());
                defaults.setValue(ModulePreferences::hiddenKey, modules.storedHidden());
                defaults.setValue(ModulePreferences::collapsedKey, modules.storedCollapsed());
            }};
}

StoredForm<BarShortcut> shortcutForm() {
    return {[](const UserDefaults& defaults) { return BarShortcut::saved(defaults); },
            [](const BarShortcut& shortcut, UserDefaults& defaults) { shortcut.save(defaults); }};
}

// Takes `value` into `field`; true when it changed.
template <class T> bool assignChanged(T& field, const T& value) {
    // Equal values are left alone, which lets the setters below skip their signal and stops a view
    // that writes back the same value from causing a loop.
    if (field == value)
        return false;
    field = value;
    return true;
}

// An item waiting for approval counts as registered: the user has asked for it, and the note tells
// them what is still needed.
bool registered(LoginItem::Status status) {
    return status == LoginItem::Status::enabled || status == LoginItem::Status::requiresApproval;
}

QStringList identifiers(const QList<ModuleKind>& kinds) {
    QStringList list;
    for (ModuleKind kind : kinds)
        list.append(ModuleKinds::rawValue(kind));
    return list;
}

// Sets are listed in the order of all kinds, so the lists compare stably.
QStringList identifiers(const QSet<ModuleKind>& kinds) {
    QStringList list;
    for (ModuleKind kind : ModuleKinds::allCases()) {
        if (kinds.contains(kind))
            list.append(ModuleKinds::rawValue(kind));
    }
    return list;
}

} // namespace

// Each stored setting gets its form and the signal to send from here. The sources are moved on to
// the module models, so they cannot be used in the body.
PanelModel::PanelModel(UserDefaults& defaults, std::unique_ptr<LoginItem> loginItem,
                       ModuleSources sources, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_loginItem(std::move(loginItem))
    , m_weatherStyle(defaults,
                     {&WeatherStyles::load<UserDefaults>, &WeatherStyles::save<UserDefaults>}, this,
                     &PanelModel::weatherStyleChanged)
    , m_nowPlayingStyle(
          defaults, {&NowPlayingStyles::load<UserDefaults>, &NowPlayingStyles::save<UserDefaults>},
          this, &PanelModel::nowPlayingStyleChanged)
    , m_panelGlass(defaults,
                   StoredForms::named(panelGlassKey, &PanelGlasses::saved, &PanelGlasses::rawValue),
                   this, &PanelModel::panelGlassChanged)
    , m_barColors(defaults,
                  StoredForms::named(barColorSetKey, &BarColorSets::saved, &BarColorSets::rawValue),
                  this, &PanelModel::barColorsChanged)
    , m_showMenuBar(defaults, StoredForms::boolean(showMenuBarKey, true), this,
                    &PanelModel::showMenuBarChanged)
    , m_alwaysOnTop(defaults, StoredForms::boolean(alwaysOnTopKey, true), this,
                    &PanelModel::alwaysOnTopValueChanged)
    , m_showNetworkVolumes(defaults, networkVolumesForm(), this,
                           &PanelModel::showNetworkVolumesChanged)
    , m_modules(defaults, modulesForm(), this, &PanelModel::modulesChanged)
    , m_showPerCore(defaults, StoredForms::boolean(showPerCoreKey, false), this,
                    &PanelModel::showPerCoreChanged)
    , m_showAppMemory(defaults, StoredForms::boolean(showAppMemoryKey, false), this,
                      &PanelModel::showAppMemoryChanged)
    , m_pinned(defaults, StoredForms::boolean(keepsOpenKey, false), this,
               &PanelModel::pinnedChanged)
    , m_shortcut(defaults, shortcutForm(), this, &PanelModel::shortcutChanged)
    , m_models(defaults, std::move(sources), clock) {
    // The fields are set directly and not through setOpenAtLogin, so that constructing the model
    // neither sends signals nor registers anything.
    const LoginItem::Status status = m_loginItem->status();
    m_openAtLogin = registered(status);
    if (status == LoginItem::Status::requiresApproval)
        m_loginItemNote = approvalNote;

    // Now Playing is listed only while it has a track to show.
    connect(nowPlaying(), &NowPlayingModel::hasTrackChanged, this, [this] {
        // Without Now Playing among the active modules, a track that comes or goes is not
        // announced as a change of the listing.
        if (modules().isActive(ModuleKind::nowPlaying))
            emit listingChanged();
    });
}

PanelModel::~PanelModel() = default;

// Passes the whole state each time, so callers need not say what changed. setSampling does not
// call this, so whoever changes that flag must do so.
void PanelModel::configureSampling() {
    m_models.configure({.sampling = m_sampling,
                        .modules = modules(),
                        .showAppMemory = showAppMemory(),
                        .showNetworkVolumes = showNetworkVolumes()});
}

// Reads the stored choice without needing a model.
bool PanelModel::showsNetworkVolumes(const UserDefaults& defaults) {
    return networkVolumesForm().read(defaults);
}

// Clears the flag first, so that a later configureSampling, for example from a changed setting,
// does not start the work again. The models are then stopped directly instead of through
// configure.
void PanelModel::stopSampling() {
    setSampling(false);
    m_models.stop();
}

// Takes over a status changed outside the program. With the switch off and the status now
// `enabled`, setOpenAtLogin(true) runs; the applyLoginItem it calls finds switch and status in
// agreement and registers nothing.
void PanelModel::refreshLoginItem() {
    const LoginItem::Status status = m_loginItem->status();
    if (registered(status) != m_openAtLogin)
        setOpenAtLogin(registered(status));
    // Replaces whatever note was there, so an earlier failure message disappears on refresh.
    setLoginItemNote(status == LoginItem::Status::requiresApproval
                         ? std::optional<QString>(approvalNote)
                         : std::nullopt);
}

// Brings the system's login item in line with the switch. Switch on with `notRegistered`
// registers; switch off with `requiresApproval` unregisters, since that status counts as
// registered; switch on with `enabled` returns without touching the note.
void PanelModel::applyLoginItem() {
    const LoginItem::Status status = m_loginItem->status();
    if (m_openAtLogin == registered(status) &&
        (m_openAtLogin || status != LoginItem::Status::requiresApproval))
        return;
    const std::optional<QString> error =
        m_openAtLogin ? m_loginItem->registerItem() : m_loginItem->unregisterItem();
    if (!error) {
        // The status is read again because a successful registration can still be left waiting for
        // approval.
        setLoginItemNote(m_loginItem->status() == LoginItem::Status::requiresApproval
                             ? std::optional<QString>(approvalNote)
                             : std::nullopt);
        return;
    }
    // On failure the switch goes back to what the system reports. If registering fails and the
    // status stays `notRegistered`, the switch returns to off, and the nested applyLoginItem
    // returns at its first check. That ends the recursion and keeps this note.
    setLoginItemNote(QStringLiteral("Couldn't change Open at login: ") + *error);
    setOpenAtLogin(registered(m_loginItem->status()));
}

void PanelModel::setLoginItemNote(const std::optional<QString>& note) {
    if (assignChanged(m_loginItemNote, note))
        emit loginItemNoteChanged();
}

// Only records and announces the flag; the work starts or stops with the next configureSampling or
// stopSampling.
void PanelModel::setSampling(bool sampling) {
    if (assignChanged(m_sampling, sampling))
        emit samplingChanged();
}

// An identifier that matches no style is ignored and the current style stays. The setters for
// glass, bar colours and Now Playing style treat unknown identifiers the same way.
void PanelModel::setWeatherStyleId(const QString& style) {
    if (const std::optional<WeatherStyle> value = WeatherStyles::fromRawValue(style))
        setWeatherStyle(*value);
}

void PanelModel::setPanelGlassId(const QString& glass) {
    if (const std::optional<PanelGlass> value = PanelGlasses::fromRawValue(glass))
        setPanelGlass(*value);
}

void PanelModel::setBarColorsId(const QString& set) {
    if (const std::optional<BarColorSet> value = BarColorSets::fromRawValue(set))
        setBarColors(*value);
}

void PanelModel::setNowPlayingStyleId(const QString& style) {
    if (const std::optional<NowPlayingStyle> value = NowPlayingStyles::fromRawValue(style))
        setNowPlayingStyle(*value);
}

void PanelModel::setShowMenuBar(bool show) {
    m_showMenuBar.assign(show);
    // Sent on every call, even when the value is the same as before, so listeners can react to the
    // act of setting it. setAlwaysOnTop does likewise.
    emit showMenuBarAssigned();
}

void PanelModel::setAlwaysOnTop(bool onTop) {
    m_alwaysOnTop.assign(onTop);
    emit alwaysOnTopAssigned();
}

void PanelModel::setOpenAtLogin(bool open) {
    if (assignChanged(m_openAtLogin, open))
        emit openAtLoginChanged();
    // Runs even when the switch did not change, so setting it on again retries a registration that
    // is not in place.
    applyLoginItem();
}

void PanelModel::setShowNetworkVolumes(bool show) {
    m_showNetworkVolumes.assign(show);
    // Network volumes are part of the sampling state, so the storage work has to be matched to the
    // new choice at once.
    configureSampling();
}

void PanelModel::setModules(const ModulePreferences& modules) {
    // Both values are derived from the current preferences, so they must be taken before the
    // assignment to have something to compare with.
    const QList<ModuleKind> listed = listedKinds();
    const bool asked = asksToChoose();
    m_modules.assign(modules);
    if (listed != listedKinds() || asked != asksToChoose())
        emit listingChanged();
    // Done after the assignment, because configureSampling reads the preferences back from the
    // member.
    configureSampling();
}

void PanelModel::setShowAppMemory(bool show) {
    m_showAppMemory.assign(show);
    configureSampling();
}

void PanelModel::setContentVisible(bool visible) {
    if (assignChanged(m_contentVisible, visible))
        emit contentVisibleChanged();
}

void PanelModel::setModulesMounted(bool mounted) {
    if (assignChanged(m_modulesMounted, mounted))
        emit modulesMountedChanged();
}

void PanelModel::setShortcutError(const std::optional<QString>& error) {
    if (assignChanged(m_shortcutError, error))
        emit shortcutErrorChanged();
}

void PanelModel::setRecording(bool recording) {
    if (assignChanged(m_recording, recording))
        emit recordingChanged();
}

void PanelModel::setLayout(PanelLayout layout) {
    // The layout is an input of asksToChoose but not of listedKinds, so comparing this one answer
    // before and after is enough.
    const bool asked = asksToChoose();
    if (!assignChanged(m_layout, layout))
        return;
    emit layoutValueChanged();
    if (asked != asksToChoose())
        emit listingChanged();
}

void PanelModel::setLayoutScreenName(const QString& name) {
    if (assignChanged(m_layoutScreenName, name))
        emit layoutScreenNameChanged();
}

// Both signals are sent only on a real change, the plain notification first and then the one that
// carries the new value. Nothing is stored here.
void PanelModel::setAutomaticUpdateChecks(bool automatic) {
    if (!assignChanged(m_automaticUpdateChecks, automatic))
        return;
    emit automaticUpdateChecksValueChanged();
    emit automaticUpdateChecksSwitched(automatic);
}

void PanelModel::setCollapsed(const QString& kind, bool collapsed) {
    setMembership(&ModulePreferences::collapsed, kind, collapsed);
}

void PanelModel::setHidden(const QString& kind, bool hidden) {
    setMembership(&ModulePreferences::hidden, kind, hidden);
}

// The member pointer selects which set to edit, so hiding and collapsing share this code. The edit
// is made on a copy, which lets setModules compare the old listing with the new one. An unknown
// identifier changes nothing.
void PanelModel::setMembership(QSet<ModuleKind> ModulePreferences::*set, const QString& kind,
                               bool member) {
    const std::optional<ModuleKind> module = ModuleKinds::fromRawValue(kind);
    if (!module)
        return;
    ModulePreferences modules = this->modules();
    if (member)
        (modules.*set).insert(*module);
    else
        (modules.*set).remove(*module);
    setModules(modules);
}

// Both indices are positions in the full order, hidden modules included. In A B C D, moving 1 to 3
// passes 4 to `move` and gives A C D B; moving 3 to 1 passes 1 and gives A D B C. Indices out of
// range, or equal ones, are ignored, which also covers an empty order.
void PanelModel::moveModule(int from, int to) {
    const qsizetype count = modules().order.size();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    ModulePreferences modules = this->modules();
    // The destination counts positions before the move, so a row moved down lands after `to`.
    modules.move({from}, to > from ? to + 1 : to);
    setModules(modules);
}

// Only asks for the layout; m_layout stays as it is until setLayout is called. Unknown names are
// dropped.
void PanelModel::layoutChosen(const QString& layout) {
    if (const std::optional<PanelLayout> chosen = PanelLayouts::fromRawValue(layout))
        emit layoutRequested(*chosen);
}

QStringList PanelModel::moduleOrder() const {
    return identifiers(modules().order);
}

// Listed in the fixed order of all kinds and not in the order the user arranged, unlike
// moduleOrder.
QStringList PanelModel::hiddenModules() const {
    return identifiers(modules().hidden);
}

QStringList PanelModel::collapsedModules() const {
    return identifiers(modules().collapsed);
}

// Computed on each call from the preferences and whether there is a track. The constructor's
// connection and setModules announce changes to these two inputs.
QList<ModuleKind> PanelModel::listedKinds() const {
    return ModuleListing::kinds(modules(), m_models.nowPlaying().hasTrack());
}

QStringList PanelModel::listedModules() const {
    return identifiers(listedKinds());
}

// Depends on the layout as well as the modules, which is why setLayout and setModules both compare
// it before and after their change.
bool PanelModel::asksToChoose() const {
    return ModuleListing::asksToChoose(m_layout, modules(), listedKinds());
}
