// The KDE backend's calls and the signals it reads, against the KWin plugin's
// D-Bus contract: a stand-in for the plugin that knows only the contract's XML
// answers the real KWinPlugin on a private session bus (dbus-run-session), so
// that a name or a signature that drifts on either side fails here.

#include "kwin-contract/KWinContract.h"

#include "DBusContract.h"
#include "platform/kde/KWinPlugin.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

// One output of GetOutputs, as the plugin sends it.
struct StandInOutput {
    // The order and types of the fields are those of the struct signature (siiiiay), which SetUp
    // matches as text; a change here has to follow the contract.
    QString connector;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QByteArray edid;
};

QDBusArgument& operator<<(QDBusArgument& argument, const StandInOutput& output) {
    argument.beginStructure();
    argument << output.connector << output.x << output.y << output.width << output.height
             << output.edid;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StandInOutput& output) {
    argument.beginStructure();
    argument >> output.connector >> output.x >> output.y >> output.width >> output.height >>
        output.edid;
    argument.endStructure();
    return argument;
}

} // namespace

// Has to be at global scope, before the type is first put into a QVariant.
Q_DECLARE_METATYPE(StandInOutput)

namespace quillmere::kde {
namespace {

using quillmere::testing::argumentsFor;
using quillmere::testing::expectEveryMethodCalledAsTheContractStates;
using quillmere::testing::spinUntil;

const QString path = QLatin1String(kwin::contract::objectPath);
const QString interface = QLatin1String(kwin::contract::interfaceName);

class KWinContractTest : public quillmere::testing::ContractTest {
protected:
    KWinContractTest() : ContractTest(QUILLMERE_KWIN_CONTRACT_XML) {}

    void SetUp() override {
        qDBusRegisterMetaType<StandInOutput>();
        qDBusRegisterMetaType<QList<StandInOutput>>();
        serve(path, QLatin1String(kwin::contract::busName),
              [](const QString&, const QString& signature) -> QVariantList {
                  // The answer is chosen by signature, not by method name. The two outputs stand
                  // side by side: the first covers x 0 to 1280, and the second starts at 1280, the
                  // value that the calls test looks for.
                  if (signature == QStringLiteral("a(siiiiay)")) {
                      return {QVariant::fromValue(QList<StandInOutput>{
                          {QStringLiteral("Virtual-0"), 0, 0, 1280, 800, {}},
                          {QStringLiteral("Virtual-1"), 1280, 0, 1280, 800, {}}})};
                  }
                  return {};
              });
    }

    // Counts repeats as well, so a test can note the number before an action and wait for it to
    // grow.
    std::size_t callsOf(const QString& method) const {
        std::size_t count = 0;
        for (const auto& [member, signature] : service_->calls()) {
            count += member == method ? 1 : 0;
        }
        return count;
    }

    void sendSignal(const QString& name) {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
        // The arguments are made from the signature in the contract's XML, not written out here,
        // so a signature that changes there changes what the backend receives. The name has to be
        // one the contract lists.
        signal.setArguments(argumentsFor(contract_.members.at(name).in));
        host_->send(signal);
    }
};

TEST_F(KWinContractTest, NamesTheInterfaceAndProtocolTheBackendSpeaks) {
    EXPECT_EQ(contract_.interfaceName, interface);
    EXPECT_EQ(contract_.protocol.toUInt(), kwin::contract::protocolVersion);
}

TEST_F(KWinContractTest, EveryCallOfTheBackendIsInTheContractWithItsSignature) {
    KWinPlugin plugin(QDBusConnection::sessionBus());
    // Has to come before answers() and outputs(), which report what this reading found.
    plugin.readNow();
    ASSERT_TRUE(plugin.answers()) << "the version check failed";
    ASSERT_EQ(plugin.outputs().size(), 2u);
    EXPECT_EQ(plugin.outputs()[1].x, 1280);
    // A zone is x, y, width, height and side. This one ends at 788 + 12 = 800, the bottom of the
    // first output.
    plugin.setZones({0, 788, 1280, 12, 2}, kwin::contract::alt);
    plugin.release(7);
    EXPECT_EQ(plugin.pointerOutput(), std::optional(1));
    // Waits for both the accepted zones and the release, because the recorded calls are read just
    // below and would be incomplete if either were still on its way.
    EXPECT_TRUE(spinUntil([&] { return plugin.zonesAccepted() && callsOf("Release") == 1; }));
    const QVariantList zones = service_->argumentsOf(QStringLiteral("SetZones"));
    ASSERT_EQ(zones.size(), 2);
    EXPECT_EQ(qdbus_cast<QList<qint32>>(zones[0]), (QList<qint32>{0, 788, 1280, 12, 2}));
    EXPECT_EQ(zones[1].toUInt(), kwin::contract::alt);

    // Stands last because it judges the calls recorded so far. A method added to the contract
    // needs a call from the backend above this line.
    expectEveryMethodCalledAsTheContractStates(*service_, contract_);
}

// A plugin left loaded from an older or newer install answers another
// protocol: the backend does not take it for one that answers.
TEST_F(KWinContractTest, TrustsNoPluginOfAnotherProtocol) {
    // Tries the numbers just below and just above the right one, so a check that accepted "at
    // least" or "at most" the known version would fail.
    for (const unsigned protocol :
         {kwin::contract::protocolVersion - 1, kwin::contract::protocolVersion + 1}) {
        // Set before the plugin object is built, so that its first reading already meets the other
        // number.
        protocol_ = protocol;
        KWinPlugin plugin(QDBusConnection::sessionBus());
        plugin.readNow();
        EXPECT_FALSE(plugin.answers()) << protocol;
    }
}

// Every signal the contract has does what it is for in the backend; a zone
// list another program kept from it is sent again once that one lets go.
TEST_F(KWinContractTest, EverySignalOfTheContractReachesTheBackend) {
    KWinPlugin plugin(QDBusConnection::sessionBus());
    plugin.readNow();
    ASSERT_TRUE(plugin.answers());
    // Collects the name of each signal once its effect has been seen. The loop at the end holds
    // this set against the contract.
    std::set<QString> heard;

    unsigned modifiers = 0;
    plugin.onPushed = [&](std::uint32_t, double, double, unsigned held) {
        heard.insert(QStringLiteral("Pushed"));
        modifiers = held;
    };
    sendSignal(QStringLiteral("Pushed"));
    spinUntil([&] { return heard.contains(QStringLiteral("Pushed")); });
    // The value comes from the arguments made for the signal, so this also shows that the
    // modifiers are read from the right place.
    EXPECT_EQ(modifiers, 3u);

    service_->refuse(QStringLiteral("SetZones"),
                     QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"));
    // Taken before setZones, so the waits below count just the calls that follow from it.
    const std::size_t sent = callsOf(QStringLiteral("SetZones"));
    plugin.setZones({0, 788, 1280, 12, 2}, 0);
    ASSERT_TRUE(spinUntil([&] { return callsOf(QStringLiteral("SetZones")) == sent + 1; }));
    // The condition never holds, which makes this a plain wait: a retry sent too early has time to
    // show up in the count below.
    spinUntil([] { return false; }, 200);
    EXPECT_FALSE(plugin.zonesAccepted()) << "held by another program";
    ASSERT_EQ(callsOf(QStringLiteral("SetZones")), sent + 1);
    // The refusal ends before the signal goes out; otherwise the retry that Vacated sets off would
    // be refused too.
    service_->refuse(QStringLiteral("SetZones"), {});
    sendSignal(QStringLiteral("Vacated"));
    if (spinUntil([&] { return plugin.zonesAccepted(); })) {
        heard.insert(QStringLiteral("Vacated"));
    }

    for (const char* name : {"OutputsChanged", "Started"}) {
        // Counted afresh for each name, so the reading caused by OutputsChanged cannot pass for
        // the one Started should cause.
        const std::size_t before = callsOf(QStringLiteral("GetOutputs"));
        sendSignal(QLatin1String(name));
        if (spinUntil([&] { return callsOf(QStringLiteral("GetOutputs")) > before; })) {
            heard.insert(QLatin1String(name));
        }
    }

    // Comes last of the signals, since the backend no longer counts the plugin as answering after
    // it and the steps above need one that does.
    sendSignal(QStringLiteral("Stopped"));
    if (spinUntil([&] { return !plugin.answers(); })) {
        heard.insert(QStringLiteral("Stopped"));
    }

    // Walks the contract, not a list kept here, so a new signal in the XML fails this test until a
    // step above shows its effect.
    for (const auto& [name, member] : contract_.members) {
        if (member.isSignal) {
            EXPECT_TRUE(heard.contains(name))
                << name.toStdString() << " does nothing in the backend";
        }
    }
}

} // namespace
} // namespace quillmere::kde

int main(int argc, char** argv) {
    // Must exist before any test runs, as the event loop and QtDBus signal delivery depend on it.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
