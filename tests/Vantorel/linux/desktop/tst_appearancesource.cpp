/*
 * Checks how PortalAppearanceSource turns desktop settings into an AppearanceSettings value,
 * against a fake portal on the session bus. A test fills m_portal.values, publishes the portal,
 * and then builds a source and compares what it reports. The portal object is shared by the tests,
 * so cleanup() takes it off the bus and empties it before the next test or data row. One test
 * leaves the portal unpublished to cover the fallback, and one changes values while a source is
 * alive to cover notification.
 */
#include "FakePortal.h"
#include "PortalAppearance.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

class AppearanceSourceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void withoutPortalPaletteDecides();
    void readsThePortal_data();
    void readsThePortal();
    void followsSettingChanged();
    void cleanup();

private:
    void publish();
    FakePortal m_portal;
};

void AppearanceSourceTest::initTestCase() {
    // Skipping here skips the whole test class, since every test below opens the session bus.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus (the test script runs one)");
}

// QVERIFY returns from the enclosing function on failure, so this has to be a void function.
void AppearanceSourceTest::publish() {
    QVERIFY(m_portal.publish());
}

void AppearanceSourceTest::cleanup() {
    m_portal.withdraw();
    m_portal.values.clear();
}

void AppearanceSourceTest::withoutPortalPaletteDecides() {
    PortalAppearanceSource source(QDBusConnection::sessionBus());
    QVERIFY(!source.portalAvailable());
    // The offscreen platform's palette is light.
    QCOMPARE(source.settings(), AppearanceSettings{});
}

void AppearanceSourceTest::readsThePortal_data() {
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<AppearanceSettings>("expected");
    QTest::newRow("nothing set") << QVariantMap{} << AppearanceSettings{};
    QTest::newRow("dark") << QVariantMap{{"org.freedesktop.appearance color-scheme", 1u}}
                          << AppearanceSettings{.dark = true};
    QTest::newRow("prefers light")
        << QVariantMap{{"org.freedesktop.appearance color-scheme", 2u}} << AppearanceSettings{};
    QTest::newRow("contrast") << QVariantMap{{"org.freedesktop.appearance contrast", 1u}}
                              << AppearanceSettings{.increasedContrast = true};
    QTest::newRow("high contrast")
        << QVariantMap{{"org.gnome.desktop.a11y.interface high-contrast", true}}
        << AppearanceSettings{.increasedContrast = true};
    QTest::newRow("reduced motion")
        << QVariantMap{{"org.freedesktop.appearance reduced-motion", 1u}}
        << AppearanceSettings{.reduceMotion = true};
    QTest::newRow("animations off")
        << QVariantMap{{"org.gnome.desktop.interface enable-animations", false}}
        << AppearanceSettings{.reduceMotion = true};
    QTest::newRow("animations on")
        << QVariantMap{{"org.gnome.desktop.interface enable-animations", true}}
        << AppearanceSettings{};
}

void AppearanceSourceTest::readsThePortal() {
    QFETCH(QVariantMap, values);
    QFETCH(AppearanceSettings, expected);
    // A key in m_portal.values is the settings namespace and the key name joined by one space,
    // whereas change() takes the two parts separately.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        m_portal.values.insert(it.key(), it.value());
    publish();
    // The checks follow construction with no wait, so the source must have its answer without a
    // turn of the test's event loop.
    PortalAppearanceSource source(QDBusConnection::sessionBus());
    QVERIFY(source.portalAvailable());
    QCOMPARE(source.settings(), expected);
}

void AppearanceSourceTest::followsSettingChanged() {
    m_portal.values.insert("org.freedesktop.appearance color-scheme", 1u);
    publish();
    PortalAppearanceSource source(QDBusConnection::sessionBus());
    QCOMPARE(source.settings().dark, true);
    QSignalSpy changed(&source, &AppearanceSource::changed);
    m_portal.change("org.freedesktop.appearance", "color-scheme", 0u);
    // The change arrives through the event loop, so the count is polled until it reaches 1 or the
    // macro times out.
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(source.settings().dark, false);
    m_portal.change("org.gnome.desktop.a11y.interface", "high-contrast", true);
    QTRY_COMPARE(changed.size(), 2);
    QCOMPARE(source.settings(), AppearanceSettings{.increasedContrast = true});
    // A setting that changes nothing we show does not notify.
    m_portal.change("org.freedesktop.appearance", "accent-color", 3u);
    // Polling can't show that no signal came: the count is already 2, so QTRY_COMPARE would pass
    // at once. A fixed wait gives a late signal time to arrive.
    QTest::qWait(100);
    QCOMPARE(changed.size(), 2);
}

QTEST_MAIN(AppearanceSourceTest)
#include "moc_FakePortal.cpp"
#include "tst_appearancesource.moc"
