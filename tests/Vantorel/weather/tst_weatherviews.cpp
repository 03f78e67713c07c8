/*
 * Checks what the weather views show by building the QML items and reading their visibility and
 * text by object name. One shared set-up points the forecast and geocoder settings at a local
 * server and moves the clock to the time of the recording. Each test then makes its own model over
 * those shared settings and clock, and a view bound to that model. Two tests drive the weather
 * module directly, with data and without; the last goes through the whole panel, from activation
 * to a collapsed section.
 */
#include "ViewTesting.h"

#include "AutostartEntry.h"
#include "DefaultsFile.h"
#include "Fixtures.h"
#include "ManualClock.h"
#include "OpenMeteo.h"
#include "PanelModel.h"
#include "WeatherCacheFile.h"
#include "WeatherModel.h"
#include "WeatherServer.h"

#include <QJsonObject>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin is dropped by the linker unless something refers to it. The macro
// must stay at global scope, outside any namespace.
Q_IMPORT_QML_PLUGIN(VantorelPlugin)

using namespace ViewTesting;

namespace {

// False covers both a hidden item and one that does not exist, so a misspelled name passes a check
// for false. Visibility is the effective one: an item inside a hidden parent counts as hidden.
bool shown(QQuickItem* root, const QString& name) {
    QQuickItem* found = item(root, name);
    return found && found->isVisible();
}

// An absent item gives a marker instead of an empty string, so a failed comparison tells a missing
// item from a blank one.
QString text(QQuickItem* root, const QString& name) {
    QQuickItem* found = item(root, name);
    return found ? found->property("text").toString() : QStringLiteral("<missing>");
}

} // namespace

// The Weather module over the recorded answers of a loopback server, for the place chosen in
// Settings, at the time of the recording.
class WeatherViewsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the other slots, so the locale, settings and server answers
    // hold for all of them.
    void initTestCase() {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        fixAppearance();
        m_clock.wallOffset = 1704190020; // 2024-01-02 10:07 UTC
        // Keeps data files that follow the XDG path inside the temporary directory, away from the
        // user's own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
        m_defaults.setValue(OpenMeteo::serviceKey, m_server.base().toString());
        m_defaults.setValue(Nominatim::geocoderKey, m_server.base().toString());
        m_defaults.setValue(
            "weatherLocation",
            QJsonObject{{"name", ""}, {"latitude", 52.3676}, {"longitude", 4.9041}});
        // Both services share one base address, so the path alone tells them apart: /reverse gets
        // the place name, any other path the forecast.
        m_server.respond = [](const WeatherServer::Request& request) {
            return WeatherServer::Response{200, fixture(request.url.path() == u"/reverse"
                                                            ? "weather/nominatim-reverse.json"
                                                            : "weather/openmeteo-forecast.json")};
        };
    }

    // Each row pairs a style with the parts it must show. The hour strip has no column of its own,
    // as it is expected exactly when the current conditions are.
    void styles_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("now");
        QTest::addColumn<bool>("days");
        QTest::addColumn<bool>("glance");
        QTest::newRow("hours and days") << "hoursAndDays" << true << true << false;
        QTest::newRow("now and hours") << "nowAndHours" << true << false << false;
        QTest::newRow("glance") << "glance" << false << false << true;
    }
    void styles() {
        QFETCH(QString, style);
        QFETCH(bool, now);
        QFETCH(bool, days);
        QFETCH(bool, glance);
        WeatherModel model(m_defaults, WeatherSources{}, m_clock);
        model.configure(true);
        // The answer arrives through the event loop, so this spins the loop until a snapshot
        // exists or the wait times out.
        QTRY_VERIFY(model.snapshot());
        // Declared after the model, the view is destroyed first and never outlives the object it
        // is bound to.
        auto view = module(model, style);
        QVERIFY(view);
        QCOMPARE(shown(view.get(), "weatherBanner"), false);
        QCOMPARE(shown(view.get(), "weatherNow"), now);
        QCOMPARE(shown(view.get(), "weatherHours"), now);
        QCOMPARE(shown(view.get(), "weatherDays"), days);
        QCOMPARE(shown(view.get(), "weatherGlance"), glance);
        QCOMPARE(shown(view.get(), "weatherAge"), true);
        QCOMPARE(shown(view.get(), "serviceMark"), true);
        QCOMPARE(text(view.get(), "weatherAge"), QStringLiteral("Updated just now"));
        // At 10:07 the strip starts at 11:00 and holds five hours; every day has its row.
        QCOMPARE(visibleItems(view.get(), "weatherHour").size(), now ? 5 : 0);
        // For "nowAndHours" the counts are five hours and no days; for "glance" both are zero.
        QCOMPARE(visibleItems(view.get(), "weatherDay").size(), days ? 5 : 0);
        if (glance) {
            QCOMPARE(shown(view.get(), "rainLine"), true);
            QCOMPARE(text(view.get(), "rainChance"), QStringLiteral("5%"));
            QCOMPARE(shown(view.get(), "noRain"), false);
        } else {
            QCOMPARE(text(view.get(), "weatherTemperature"), QStringLiteral("6°"));
        }
    }

    // Before any weather: only the banner and the attribution.
    void nothingYet() {
        // The model is left unconfigured, unlike in styles(), so it has no snapshot when the view
        // is built.
        WeatherModel model(m_defaults, WeatherSources{}, m_clock);
        auto view = module(model, "hoursAndDays");
        QVERIFY(view);
        QCOMPARE(shown(view.get(), "weatherBanner"), true);
        QCOMPARE(text(view.get(), "weatherBanner"), QStringLiteral("Weather unavailable"));
        QCOMPARE(shown(view.get(), "weatherContent"), false);
        QCOMPARE(shown(view.get(), "serviceMark"), true);
        QCOMPARE(shown(view.get(), "legalLink"), true);
    }

    // The panel's section shows the module and names the place in its title.
    void sectionTitle() {
        // Weather alone gets a real source here, a cache file in the temporary directory; the
        // other modules get null or empty ones.
        PanelModel panel(
            m_defaults, std::make_unique<AutostartEntry>(m_dir.filePath("autostart"), "/bin/true"),
            ModuleSources{[] { return nullptr; },
                          nullptr,
                          nullptr,
                          nullptr,
                          {},
                          {},
                          WeatherSources{{}, std::make_unique<WeatherCacheFile>(m_dir.path())}},
            m_clock);
        panel.setModulesMounted(true);
        panel.setContentVisible(true);
        panel.setSampling(true);
        panel.configureSampling();
        QVERIFY(panel.weather()->active());
        // The name comes from the recorded reverse lookup, so the wait must end before the title
        // is compared below.
        QTRY_COMPARE(panel.weather()->locality(), QStringLiteral("Amsterdam"));
        auto view = create(
            m_engine, "PanelView {}",
            {{"model", QVariant::fromValue<QObject*>(&panel)}, {"width", 280}, {"height", 1200}});
        QVERIFY(view);
        QQuickItem* section = item(view.get(), "section-weather");
        QVERIFY(section);
        QCOMPARE(text(section, "sectionTitle"), QStringLiteral("Weather · Amsterdam"));
        QVERIFY(shown(section, "weatherContent"));
        // Collapsing must stop the model and remove the content item altogether; a merely hidden
        // item would still be found and fail the check.
        panel.setCollapsed("weather", true);
        QVERIFY(!panel.weather()->active());
        QVERIFY(!item(section, "weatherContent"));
        panel.stopSampling();
    }

private:
    // Returns null when creation fails, which callers check before use. The caller owns the item.
    std::unique_ptr<QQuickItem> module(WeatherModel& model, const QString& style) {
        auto view = create(m_engine, "WeatherModule {}",
                           {{"model", QVariant::fromValue<QObject*>(&model)},
                            {"style", style},
                            {"colors", QVariantList{"red", "green", "blue"}},
                            {"width", 252}});
        if (view) {
            // This sets only the visual parent, not the owner. When the caller's pointer goes, the
            // item leaves the window, so the next test starts with an empty one.
            view->setParentItem(m_window.contentItem());
            m_window.show();
        }
        return view;
    }

    // Must stay above m_defaults, whose initialiser reads its path; members are built in order of
    // declaration.
    QTemporaryDir m_dir;
    DefaultsFile m_defaults{"studio.hushwell.vantorel", m_dir.path()};
    WeatherServer m_server;
    ManualClock m_clock;
    QQmlEngine m_engine;
    QQuickWindow m_window;
};

// The macro creates the application object before the test object, which the window member needs.
// The moc include follows because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(WeatherViewsTest)
#include "tst_weatherviews.moc"
