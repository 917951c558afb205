#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// A D-Bus contract read from its introspection XML, and a stand-in for its
// service that knows only that XML: a backend's calls and the signals it
// reads are checked against the one source both sides are made from, so that
// a name or a signature that drifts on either side fails.
namespace quillmere::testing {

struct ContractMember {
    bool isSignal = false;
    QString in; // a signal's arguments
    QString out;
};

struct Contract {
    QString interfaceName;
    QString protocol; // the interface's ".Protocol" annotation
    std::map<QString, ContractMember> members;
};

Contract readContract(const QString& path);

// Arguments of each of a signature's basic types, in its order: 3 for every
// number.
QVariantList argumentsFor(const QString& signature);

bool spinUntil(const std::function<bool()>& condition, int milliseconds = 5000);

class ContractService;
// Every call the service had is a method of the contract, with its
// signature, and every method of the contract was called.
void expectEveryMethodCalledAsTheContractStates(const ContractService& service,
                                                const Contract& contract);

// Answers each call that the contract names with that signature with
// replies(its reply signature), and anything else with UnknownMethod, or with
// the error refusal() names for it; records what it was asked.
class ContractService : public QDBusVirtualObject {
public:
    using Replies = std::function<QVariantList(const QString& method, const QString& signature)>;
    ContractService(const Contract& contract, Replies replies)
        : contract_(contract), replies_(std::move(replies)) {}

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    std::vector<std::pair<QString, QString>> calls() const;
    // The arguments of the latest call of a method.
    QVariantList argumentsOf(const QString& method) const;
    // The error name the next calls of a method get instead of a reply; empty: a reply.
    void refuse(const QString& method, const QString& error);

private:
    const Contract& contract_;
    Replies replies_;
    mutable std::mutex mutex_;
    std::vector<std::pair<QString, QString>> calls_;
    std::map<QString, QVariantList> arguments_;
    std::map<QString, QString> refusals_;
};

// The stand-in on a connection and a thread of its own, owning serviceName at
// path, so that a backend's blocking calls get their answers.
class ContractServiceHost {
public:
    ContractServiceHost(ContractService& service, const QString& path, const QString& serviceName);
    ~ContractServiceHost();
    ContractServiceHost(const ContractServiceHost&) = delete;
    ContractServiceHost& operator=(const ContractServiceHost&) = delete;

    // Sends a signal of the stand-in's from its connection.
    void send(const QDBusMessage& signal);

private:
    static inline const QString connectionName = QStringLiteral("contract service");
    QThread thread_;
    QObject context_;
};

// A test against the stand-in for one contract, served at path under name:
// GetVersion answers protocol_ (the contract's unless told) and "contract",
// a boolean true, an integer 1, and more() the other reply signatures.
class ContractTest : public ::testing::Test {
protected:
    explicit ContractTest(const char* contractPath)
        : contract_(readContract(QString::fromUtf8(contractPath))) {}
    void serve(const QString& path, const QString& name, ContractService::Replies more);
    void TearDown() override { host_.reset(); }

    Contract contract_;
    std::atomic<unsigned> protocol_ = 0;
    std::unique_ptr<ContractService> service_;
    std::optional<ContractServiceHost> host_;
};

} // namespace quillmere::testing
