// The backend's calls and the signals it reads, against the extension's D-Bus
// contract: a stand-in for the extension that knows only the contract's XML
// answers the real ShellConnection on a private session bus
// (dbus-run-session), so that a name or a signature that drifts on either
// side fails here.

#include "platform/gnome/ShellConnection.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QXmlStreamReader>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace quillmere::gnome {
namespace {

struct Member {
    bool isSignal = false;
    QString in; // a signal's arguments
    QString out;
};

struct Contract {
    QString interfaceName;
    QString protocol;
    std::map<QString, Member> members;
};

Contract readContract() {
    QFile file(QStringLiteral(QUILLMERE_SHELL_CONTRACT_XML));
    Contract contract;
    if (!file.open(QIODevice::ReadOnly)) {
        return contract;
    }
    QXmlStreamReader xml(&file);
    Member* member = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto attribute = [&](const char* name) {
            return xml.attributes().value(QString::fromLatin1(name)).toString();
        };
        if (xml.name() == QStringLiteral("interface")) {
            contract.interfaceName = attribute("name");
        } else if (xml.name() == QStringLiteral("annotation") && !member) {
            if (attribute("name") == contract.interfaceName + QStringLiteral(".Protocol")) {
                contract.protocol = attribute("value");
            }
        } else if (xml.name() == QStringLiteral("method") ||
                   xml.name() == QStringLiteral("signal")) {
            member = &contract.members[attribute("name")];
            member->isSignal = xml.name() == QStringLiteral("signal");
        } else if (xml.name() == QStringLiteral("arg") && member) {
            (attribute("direction") == QStringLiteral("out") ? member->out : member->in) +=
                attribute("type");
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return contract;
}

// The extension's side, from the contract alone: it answers each call with
// values of the contract's reply signature and records what it was asked.
class ContractService : public QDBusVirtualObject {
public:
    explicit ContractService(const Contract& contract)
        : protocol(contract.protocol.toUInt()), contract_(contract) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.type() != QDBusMessage::MethodCallMessage) {
            return false;
        }
        {
            const std::scoped_lock lock(mutex_);
            calls_.push_back({message.member(), message.signature()});
            arguments_[message.member()] = message.arguments();
        }
        const auto found = contract_.members.find(message.member());
        if (found == contract_.members.end() || found->second.isSignal ||
            found->second.in != message.signature()) {
            connection.send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), message.member()));
            return true;
        }
        connection.send(message.createReply(replyFor(found->second.out)));
        return true;
    }

    std::vector<std::pair<QString, QString>> calls() const {
        const std::scoped_lock lock(mutex_);
        return calls_;
    }

    // The arguments of the latest call of a method.
    QVariantList argumentsOf(const QString& method) const {
        const std::scoped_lock lock(mutex_);
        const auto found = arguments_.find(method);
        return found == arguments_.end() ? QVariantList() : found->second;
    }

    // The protocol GetVersion answers, the contract's unless told.
    std::atomic<unsigned> protocol;

    QVariantList replyFor(const QString& signature) const {
        if (signature == QStringLiteral("us")) {
            return {protocol.load(), QStringLiteral("contract")};
        }
        if (signature == QStringLiteral("au")) {
            return {QVariant::fromValue(QList<unsigned>{7})};
        }
        if (signature == QStringLiteral("a(iiii)")) {
            return {QVariant::fromValue(QList<ShellArea>{{1, 2, 3, 4}})};
        }
        if (signature == QStringLiteral("b")) {
            return {true};
        }
        if (signature == QStringLiteral("i")) {
            return {1};
        }
        return {};
    }

private:
    const Contract& contract_;
    mutable std::mutex mutex_;
    std::vector<std::pair<QString, QString>> calls_;
    std::map<QString, QVariantList> arguments_;
};

// Arguments of each of a signal's types, in its order.
QVariantList argumentsFor(const QString& signature) {
    QVariantList arguments;
    for (const QChar type : signature) {
        switch (type.toLatin1()) {
        case 'u':
            arguments.push_back(3u);
            break;
        case 'i':
            arguments.push_back(3);
            break;
        case 'd':
            arguments.push_back(3.0);
            break;
        default:
            ADD_FAILURE() << "a signal argument of type " << type.toLatin1();
        }
    }
    return arguments;
}

bool spinUntil(const std::function<bool()>& condition, int milliseconds = 5000) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return condition();
}

class ShellContractTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerShellTypes();
        ASSERT_FALSE(contract_.members.empty()) << QUILLMERE_SHELL_CONTRACT_XML;
        // The stand-in answers from a thread of its own, so that the
        // connection's blocking version check at start gets its answer.
        service_ = std::make_unique<ContractService>(contract_);
        service_->moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &threadContext_,
            [this] {
                QDBusConnection bus =
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, serviceName);
                bus.registerVirtualObject(QString::fromLatin1(shellPath), service_.get());
                bus.registerService(QString::fromLatin1(shellService));
            },
            Qt::BlockingQueuedConnection);
    }

    void TearDown() override {
        QMetaObject::invokeMethod(
            &threadContext_, [] { QDBusConnection::disconnectFromBus(serviceName); },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    static inline const QString serviceName = QStringLiteral("contract service");
    Contract contract_ = readContract();
    std::unique_ptr<ContractService> service_;
    QThread thread_;
    QObject threadContext_;

public:
    ShellContractTest() { threadContext_.moveToThread(&thread_); }
};

TEST_F(ShellContractTest, NamesTheInterfaceAndProtocolTheBackendSpeaks) {
    EXPECT_EQ(contract_.interfaceName, QString::fromLatin1(shellInterface));
    EXPECT_EQ(contract_.protocol.toUInt(), shellProtocolVersion);
}

TEST_F(ShellContractTest, EveryCallOfTheBackendIsInTheContractWithItsSignature) {
    ShellConnection connection(QDBusConnection::sessionBus());
    ASSERT_TRUE(connection.answers()) << "the version check failed";
    std::optional<std::vector<unsigned>> ids;
    std::optional<QList<ShellArea>> areas;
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
    EXPECT_EQ(qdbus_cast<QList<qint32>>(layout[0]), (QList<qint32>{0, 1067, 100, 1067, 13}));
    EXPECT_EQ(qdbus_cast<QList<qint32>>(layout[1]), (QList<qint32>{0, 1068, 100, 12}));

    // GetVersion and the eight above.
    ASSERT_TRUE(spinUntil([&] { return service_->calls().size() >= 9; }));
    std::set<QString> called;
    for (const auto& [member, signature] : service_->calls()) {
        called.insert(member);
        const auto found = contract_.members.find(member);
        ASSERT_NE(found, contract_.members.end()) << member.toStdString() << " is no method";
        EXPECT_FALSE(found->second.isSignal) << member.toStdString();
        EXPECT_EQ(signature, found->second.in) << member.toStdString();
    }
    // And the backend uses every method the contract offers.
    for (const auto& [name, member] : contract_.members) {
        if (!member.isSignal) {
            EXPECT_TRUE(called.contains(name)) << name.toStdString() << " is never called";
        }
    }
}

// An extension left running from an older or newer install answers another
// protocol: the backend does not take it for one that answers.
TEST_F(ShellContractTest, TrustsNoExtensionOfAnotherProtocol) {
    for (const unsigned protocol : {shellProtocolVersion - 1, shellProtocolVersion + 1}) {
        service_->protocol = protocol;
        ShellConnection connection(QDBusConnection::sessionBus());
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
    for (const auto& [name, member] : contract_.members) {
        if (!member.isSignal) {
            continue;
        }
        signals.insert(name);
        QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(shellPath),
                                                         QString::fromLatin1(shellInterface), name);
        signal.setArguments(argumentsFor(member.in));
        QMetaObject::invokeMethod(
            &threadContext_, [signal] { QDBusConnection(serviceName).send(signal); },
            Qt::BlockingQueuedConnection);
    }
    spinUntil([&] { return heard.size() >= signals.size(); });
    for (const QString& name : signals) {
        EXPECT_TRUE(heard.contains(name)) << name.toStdString() << " does not reach the backend";
    }
}

} // namespace
} // namespace quillmere::gnome

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
