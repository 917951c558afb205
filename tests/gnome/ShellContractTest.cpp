// The backend's calls and the signals it reads, against the extension's D-Bus
// contract: a stand-in for the extension that knows only the contract's XML
// answers the real ShellConnection on a private session bus
// (dbus-run-session), so that a name or a signature that drifts on either
// side fails here.

#include "DBusContract.h"
#include "platform/gnome/ShellConnection.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <vector>

namespace quillmere::gnome {
namespace {

using quillmere::testing::argumentsFor;
using quillmere::testing::expectEveryMethodCalledAsTheContractStates;
using quillmere::testing::spinUntil;

class ShellContractTest : public quillmere::testing::ContractTest {
protected:
    ShellContractTest() : ContractTest(QUILLMERE_SHELL_CONTRACT_XML) {}

    void SetUp() override {
        // Comes before serving: Qt can marshal a list of ShellArea only once its D-Bus type is
        // registered.
        registerShellTypes();
        // The answer is chosen by signature, not by method name: "au" gets the single id 7 and
        // "a(iiii)" the area 1, 2, 3, 4. The four values differ, so swapped fields show up in the
        // comparison.
        serve(QString::fromLatin1(shellPath), QString::fromLatin1(shellService),
              [](const QString&, const QString& signature) -> QVariantList {
                  if (signature == QStringLiteral("au")) {
                      return {QVariant::fromValue(QList<unsigned>{7})};
                  }
                  if (signature == QStringLiteral("a(iiii)")) {
                      return {QVariant::fromValue(QList<ShellArea>{{1, 2, 3, 4}})};
                  }
                  return {};
              });
    }
};

TEST_F(ShellContractTest, NamesTheInterfaceAndProtocolTheBackendSpeaks) {
    EXPECT_EQ(contract_.interfaceName, QString::fromLatin1(shellInterface));
    EXPECT_EQ(contract_.protocol.toUInt(), shellProtocolVersion);
}

TEST_F(ShellContractTest, EveryCallOfTheBackendIsInTheContractWithItsSignature) {
    ShellConnection connection(QDBusConnection::sessionBus());
    ASSERT_TRUE(connection.answers()) << "the version check failed";
    // Both stay empty until their callback runs, so the wait below can tell "not answered yet"
    // from an answer.
    std::optional<std::vector<unsigned>> ids;
    std::optional<QList<ShellArea>> areas;
    // The area starts at row 1068 and is 12 high, rows 1068 to 1079; the line at 1067 lies
    // directly above it.
    connection.setBarriers({{0, 1067, 100, 1067, 13}}, {{0, 1068, 100, 12}},
                           [&](const BarriersAnswer& answer) { ids = answer.ids; });
    connection.getWorkAreas([&](std::optional<QList<ShellArea>> answer) { areas = answer; });
    connection.release(7, 1);
    connection.pass(7, 1);
    connection.movePointer(10, 1060);
    bool itemAnswered = false;
    connection.showStatusItem(true, [&](bool) { itemAnswered = true; });
    connection.hideStatusItem();
    EXPECT_EQ(connection.pointerMonitor(), std::optional(1));
    EXPECT_TRUE(spinUntil([&] { return ids && areas && itemAnswered; }));
    EXPECT_EQ(ids, std::optional(std::vector<unsigned>{7}));
    EXPECT_EQ(areas, std::optional(QList<ShellArea>{{1, 2, 3, 4}}));
    // The line's and the area's integers in the contract's order.
    const QVariantList layout = service_->argumentsOf(QStringLiteral("SetBarriers"));
    ASSERT_EQ(layout.size(), 2);
    // Read as a flat list, so the order on the wire counts: with y and width swapped, the area
    // would read 0, 100, 1068, 12.
    EXPECT_EQ(qdbus_cast<QList<qint32>>(layout[0]), (QList<qint32>{0, 1067, 100, 1067, 13}));
    EXPECT_EQ(qdbus_cast<QList<qint32>>(layout[1]), (QList<qint32>{0, 1068, 100, 12}));

    // GetVersion and the eight above.
    ASSERT_TRUE(spinUntil([&] { return service_->calls().size() >= 9; }));
    // Needs the wait above: release, pass, movePointer and hideStatusItem are given no callback
    // here, so a call still on its way would look like one never made.
    expectEveryMethodCalledAsTheContractStates(*service_, contract_);
}

// An extension left running from an older or newer install answers another
// protocol: the backend does not take it for one that answers.
TEST_F(ShellContractTest, TrustsNoExtensionOfAnotherProtocol) {
    // One below and one above, so that a check for "at least" or "at most" this version would fail
    // in one of the rounds.
    for (const unsigned protocol : {shellProtocolVersion - 1, shellProtocolVersion + 1}) {
        protocol_ = protocol;
        ShellConnection connection(QDBusConnection::sessionBus());
        // Expected to run out. The wait gives a wrong acceptance time to appear before the check
        // below.
        spinUntil([&] { return connection.answers(); }, 200);
        EXPECT_FALSE(connection.answers()) << protocol;
    }
}

TEST_F(ShellContractTest, EverySignalOfTheContractReachesTheBackend) {
    ShellConnection connection(QDBusConnection::sessionBus());
    ASSERT_TRUE(connection.answers());
    std::set<QString> heard;
    connection.onHit = [&](const ShellHit& hit) {
        heard.insert(QStringLiteral("Hit"));
        // The 3 comes from argumentsFor, which fills the signals sent below; if its values change,
        // all three modifier checks must follow.
        EXPECT_EQ(hit.modifiers, 3u);
    };
    connection.onLeft = [&](unsigned, unsigned modifiers) {
        heard.insert(QStringLiteral("Left"));
        EXPECT_EQ(modifiers, 3u);
    };
    connection.onModifiersChanged = [&](unsigned modifiers) {
        heard.insert(QStringLiteral("ModifiersChanged"));
        EXPECT_EQ(modifiers, 3u);
    };
    QObject::connect(&connection, &ShellConnection::vacated,
                     [&] { heard.insert(QStringLiteral("Vacated")); });
    connection.onPointerInside = [&](const ShellPointerReport&) {
        heard.insert(QStringLiteral("PointerInside"));
    };
    connection.onMonitorsChanged = [&] { heard.insert(QStringLiteral("MonitorsChanged")); };
    connection.onStatusItemActivated = [&](int, int, int, int) {
        heard.insert(QStringLiteral("StatusItemActivated"));
    };

    std::set<QString> signals;
    // The names come from the contract, so a signal added there without a handler above fails this
    // test.
    for (const auto& [name, member] : contract_.members) {
        if (!member.isSignal) {
            continue;
        }
        signals.insert(name);
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(shellPath),
                                                         QString::fromLatin1(shellInterface), name);
        signal.setArguments(argumentsFor(member.in));
        host_->send(signal);
    }
    // The result is dropped on purpose: if a signal is lost, the loop below names it.
    spinUntil([&] { return heard.size() >= signals.size(); });
    for (const QString& name : signals) {
        EXPECT_TRUE(heard.contains(name)) << name.toStdString() << " does not reach the backend";
    }
}

} // namespace
} // namespace quillmere::gnome

int main(int argc, char** argv) {
    // Qt's D-Bus connections and event handling need the application object before the first test
    // runs.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
