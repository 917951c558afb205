/*
 * Reads a D-Bus contract from XML and plays the service it describes, so that a client's calls can
 * be checked against it. The host moves the service to a thread of its own, where handleMessage
 * records method calls and answers them by the contract, while the test's thread reads the
 * records. A mutex guards the records and refusals that the two threads share; the contract is
 * read without it, so it must not change while it is served.
 */
#include "DBusContract.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <set>

namespace quillmere::testing {

// Walks the file in one pass, with member pointing at the latest method or signal, to which the
// arg elements after it are added: to out if their direction says so, else to in. A file that
// cannot be opened fails the test and gives an empty contract.
Contract readContract(const QString& path) {
    QFile file(path);
    Contract contract;
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no contract at " << path.toStdString();
        return contract;
    }
    QXmlStreamReader xml(&file);
    ContractMember* member = nullptr;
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
            // Looked at only before the first member, so an annotation inside a method or signal
            // is not taken for the interface's. The key is built from the interface's name, which
            // must have been read by then.
            if (attribute("name") == contract.interfaceName + QStringLiteral(".Protocol")) {
                contract.protocol = attribute("value");
            }
        } else if (xml.name() == QStringLiteral("method") ||
                   xml.name() == QStringLiteral("signal")) {
            // A std::map does not move its elements when it grows, so the pointer stays valid as
            // members are added.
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

QVariantList argumentsFor(const QString& signature) {
    QVariantList arguments;
    // The signature "uid" gives 3u, 3 and 3.0. A type other than these three fails the test and
    // adds nothing, so the list comes out shorter than the signature.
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

bool spinUntil(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Keeps the loop from using a whole core while nothing arrives.
        QThread::msleep(1);
    }
    // Asked once more, so that a condition met in the last round counts even if the time has run
    // out.
    return condition();
}

void expectEveryMethodCalledAsTheContractStates(const ContractService& service,
                                                const Contract& contract) {
    std::set<QString> called;
    for (const auto& [member, signature] : service.calls()) {
        called.insert(member);
        const auto found = contract.members.find(member);
        // Fatal, since the checks below dereference found.
        ASSERT_NE(found, contract.members.end()) << member.toStdString() << " is no method";
        EXPECT_FALSE(found->second.isSignal) << member.toStdString();
        EXPECT_EQ(signature, found->second.in) << member.toStdString();
    }
    for (const auto& [name, member] : contract.members) {
        if (!member.isSignal) {
            EXPECT_TRUE(called.contains(name)) << name.toStdString() << " is never called";
        }
    }
}

bool ContractService::handleMessage(const QDBusMessage& message,
                                    const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage) {
        return false;
    }
    QString refusal;
    {
        // Recorded before it is checked, so a call with a wrong name or signature is kept for the
        // test to find. The lock ends before replies_ is called, so that function may ask calls()
        // or argumentsOf() without a deadlock.
        const std::scoped_lock lock(mutex_);
        calls_.push_back({message.member(), message.signature()});
        arguments_[message.member()] = message.arguments();
        if (const auto found = refusals_.find(message.member()); found != refusals_.end()) {
            refusal = found->second;
        }
    }
    const auto found = contract_.members.find(message.member());
    if (found == contract_.members.end() || found->second.isSignal ||
        found->second.in != message.signature()) {
        connection.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), message.member()));
        return true;
    }
    // Reached only by calls that match the contract, so a refusal cannot hide a wrong signature.
    if (!refusal.isEmpty()) {
        connection.send(message.createErrorReply(refusal, QStringLiteral("refused")));
        return true;
    }
    connection.send(message.createReply(replies_(message.member(), found->second.out)));
    return true;
}

std::vector<std::pair<QString, QString>> ContractService::calls() const {
    const std::scoped_lock lock(mutex_);
    return calls_;
}

QVariantList ContractService::argumentsOf(const QString& method) const {
    const std::scoped_lock lock(mutex_);
    const auto found = arguments_.find(method);
    // Empty both for a method never called and for one called without arguments; calls() tells
    // them apart.
    return found == arguments_.end() ? QVariantList() : found->second;
}

void ContractService::refuse(const QString& method, const QString& error) {
    const std::scoped_lock lock(mutex_);
    if (error.isEmpty()) {
        refusals_.erase(method);
    } else {
        refusals_[method] = error;
    }
}

ContractServiceHost::ContractServiceHost(ContractService& service, const QString& path,
                                         const QString& serviceName) {
    context_.moveToThread(&thread_);
    service.moveToThread(&thread_);
    thread_.start();
    // Returns only once the registration calls have been made, so a client created next does not
    // run ahead of them. The connection is opened on the new thread, where the service now lives
    // too.
    QMetaObject::invokeMethod(
        &context_,
        [&service, path, serviceName] {
            QDBusConnection bus =
                QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName);
            bus.registerVirtualObject(path, &service);
            bus.registerService(serviceName);
        },
        Qt::BlockingQueuedConnection);
}

ContractServiceHost::~ContractServiceHost() {
    // Needs the thread's event loop, so it comes before quit; the wait then lets the thread end
    // before its QThread is destroyed.
    QMetaObject::invokeMethod(
        &context_, [] { QDBusConnection::disconnectFromBus(connectionName); },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void ContractServiceHost::send(const QDBusMessage& signal) {
    // To be called from another thread than thread_: a blocking call to one's own thread would
    // deadlock.
    QMetaObject::invokeMethod(
        &context_, [signal] { QDBusConnection(connectionName).send(signal); },
        Qt::BlockingQueuedConnection);
}

void ContractTest::serve(const QString& path, const QString& name, ContractService::Replies more) {
    ASSERT_FALSE(contract_.members.empty()) << "the contract lists nothing";
    protocol_ = contract_.protocol.toUInt();
    service_ = std::make_unique<ContractService>(
        contract_,
        [this, more = std::move(more)](const QString& method,
                                       const QString& signature) -> QVariantList {
            // Chosen by the reply signature and not by the method, so more never sees "us", "b" or
            // "i". protocol_ is read anew at each such call, on the host's thread, so a test can
            // change the version while serving.
            if (signature == QStringLiteral("us")) {
                return {protocol_.load(), QStringLiteral("contract")};
            }
            if (signature == QStringLiteral("b")) {
                return {true};
            }
            if (signature == QStringLiteral("i")) {
                return {1};
            }
            return more(method, signature);
        });
    // The stand-in answers from a thread of its own, so that a backend's
    // blocking calls get their answers.
    host_.emplace(*service_, path, name);
}

} // namespace quillmere::testing
