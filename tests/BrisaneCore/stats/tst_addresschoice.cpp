/*
 * Checks which one address is shown when an interface has several. For IPv6 the kind of address
 * decides first, global before unique-local before link-local, and within a kind the smallest text
 * wins; for IPv4 the smallest text is enough. An empty list gives no address.
 */
#include "AddressChoice.h"

#include <QtTest>

using Addresses = QList<QString>;

class TestAddressChoice : public QObject {
    Q_OBJECT
private slots:
    void ipv6_data() {
        QTest::addColumn<Addresses>("addresses");
        QTest::addColumn<std::optional<QString>>("shown");
        QTest::newRow("none") << Addresses{} << std::optional<QString>();
        QTest::newRow("global only")
            << Addresses{"2001:db8::5"} << std::optional<QString>("2001:db8::5");
        QTest::newRow("global before link-local, whatever the order")
            << Addresses{"fe80::1%eth0", "2001:db8::5"} << std::optional<QString>("2001:db8::5");
        // Smallest means by text, not by number: "2001:db8::10" comes before "2001:db8::9" because
        // the character 1 sorts before 9.
        QTest::newRow("smallest of the global ones")
            << Addresses{"2001:db8::9", "2001:db8::10", "fe80::1%eth0"}
            << std::optional<QString>("2001:db8::10");
        QTest::newRow("global before unique-local")
            << Addresses{"fd12:3456::7", "2a02:810::1"} << std::optional<QString>("2a02:810::1");
        QTest::newRow("unique-local before link-local")
            << Addresses{"fe80::1%wlan0", "fd12:3456::7"} << std::optional<QString>("fd12:3456::7");
        // The zone, from the percent sign on, is cut off for display.
        QTest::newRow("link-local alone, without its zone")
            << Addresses{"fe80::a00:27ff:fe4e:66a1%enp0s3"}
            << std::optional<QString>("fe80::a00:27ff:fe4e:66a1");
        QTest::newRow("smallest link-local")
            << Addresses{"fe80::2%eth0", "fe80::1%eth0"} << std::optional<QString>("fe80::1");
        // The prefix fixes ten bits, so link-local runs from fe80 to febf; testing for the text
        // "fe80" alone would miss this one.
        QTest::newRow("top of fe80::/10 is link-local")
            << Addresses{"febf::1%eth0"} << std::optional<QString>("febf::1");
        // fec0 is the first value past that range, so it ranks above the link-local address
        // although it sorts after it as text.
        QTest::newRow("site-local is not link-local")
            << Addresses{"fe80::1%eth0", "fec0::1"} << std::optional<QString>("fec0::1");
        QTest::newRow("link-local without a zone stays as it is")
            << Addresses{"fe80::1"} << std::optional<QString>("fe80::1");
    }
    void ipv6() {
        QFETCH(Addresses, addresses);
        QFETCH(std::optional<QString>, shown);
        QCOMPARE(AddressChoice::ipv6(addresses), shown);
    }

    void ipv4_data() {
        QTest::addColumn<Addresses>("addresses");
        QTest::addColumn<std::optional<QString>>("shown");
        QTest::newRow("none") << Addresses{} << std::optional<QString>();
        // Both texts start with 1, then 0 sorts before 9, so the order of the list has no
        // influence.
        QTest::newRow("smallest text")
            << Addresses{"192.168.1.5", "10.0.0.2"} << std::optional<QString>("10.0.0.2");
    }
    void ipv4() {
        QFETCH(Addresses, addresses);
        QFETCH(std::optional<QString>, shown);
        QCOMPARE(AddressChoice::ipv4(addresses), shown);
    }
};

QTEST_GUILESS_MAIN(TestAddressChoice)
#include "tst_addresschoice.moc"
