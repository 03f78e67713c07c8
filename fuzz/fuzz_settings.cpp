/*
 * Parses the input as JSON and runs its top-level object through the module, panel and weather
 * readers, then through the migration planner. The object sits in a small store, so readers that
 * take a store and readers that take single JSON values work on the same data. That store is
 * const, so no check can change what a later one reads. Calls whose result is dropped are there to
 * show crashes only.
 */
#include "BarShortcut.h"
#include "FuzzCheck.h"
#include "ModulePreferences.h"
#include "NowPlayingStyle.h"
#include "OpenMeteo.h"
#include "PanelHeightPreferences.h"
#include "PanelLayout.h"
#include "SettingsMigration.h"
#include "WeatherLocation.h"
#include "WeatherStyle.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The settings file's object as the program's defaults store sees it.
struct ObjectStore {
    QJsonObject values;
    // A missing key gives an undefined value, whose toObject() is empty, so the loops over it
    // simply don't run.
    QJsonValue value(const QString& key) const { return values.value(key); }
    void setValue(const QString& key, const QJsonValue& value) { values.insert(key, value); }
};

void checkModules(const QJsonObject& values) {
    const ModulePreferences modules = ModulePreferences::stored(
        values.value(ModulePreferences::orderKey), values.value(ModulePreferences::hiddenKey),
        values.value(ModulePreferences::collapsedKey));
    QList<ModuleKind> sorted = modules.order;
    std::sort(sorted.begin(), sorted.end());
    // Equality with the full list means each kind occurs exactly once, whatever the stored order
    // repeats or leaves out. It relies on allCases() being in ascending order.
    FUZZ_REQUIRE(sorted == ModuleKinds::allCases());
    FUZZ_REQUIRE(ModulePreferences::stored(modules.storedOrder(), modules.storedHidden(),
                                           modules.storedCollapsed()) == modules);
}

void checkPanel(const ObjectStore& store) {
    for (const QString& key : {PanelHeights::verticalKey, PanelHeights::horizontalKey}) {
        const QJsonObject heights = store.value(key).toObject();
        // The keys come from the input itself, so each lookup meets an entry that exists; a
        // refused height is fine.
        for (auto it = heights.begin(); it != heights.end(); ++it) {
            const std::optional<double> height = PanelHeights::stored(heights, it.key());
            FUZZ_REQUIRE(!height || PanelHeights::storable(*height));
        }
    }
    const QJsonObject layouts = store.value(PanelLayoutPreferences<ObjectStore>::key).toObject();
    for (auto it = layouts.begin(); it != layouts.end(); ++it)
        PanelLayouts::stored(layouts, it.key());
    BarShortcut::saved(store);
}

void checkWeather(const ObjectStore& store) {
    WeatherStyles::load(store);
    NowPlayingStyles::load(store);
    // An empty result from make() compares unequal to the coordinate, so a stored place that
    // make() refuses or alters ends the run.
    if (const std::optional<WeatherPlace> place =
            WeatherPlace::stored(store.value(WeatherPlace::key)))
        FUZZ_REQUIRE(WeatherCoordinate::make(place->coordinate.latitude,
                                             place->coordinate.longitude) == place->coordinate);
    for (const QString& key : {OpenMeteo::serviceKey, Nominatim::geocoderKey}) {
        // The fallback is an empty URL, so an empty address passes and any other needs a web
        // scheme and a host.
        const QUrl address = ServiceAddress::stored(store.value(key), QUrl());
        FUZZ_REQUIRE(address.isEmpty() ||
                     ((address.scheme() == u"http" || address.scheme() == u"https") &&
                      !address.host().isEmpty()));
    }
}

} // namespace

// The settings file read as the program reads it, then every stored value read by its own
// reader: what they give is always usable, and the module order written back reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QJsonDocument document = QJsonDocument::fromJson(fuzzInput(data, size).toByteArray());
    // Text that doesn't parse gives a null document, which stops here too.
    if (!document.isObject())
        return 0;
    const ObjectStore store{document.object()};
    checkModules(store.values);
    checkPanel(store);
    checkWeather(store);
    SettingsMigration::plan(store.values, store.values, false, true);
    return 0;
}
