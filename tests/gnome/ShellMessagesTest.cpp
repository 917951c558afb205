// What the backend reads from the GNOME side's replies and signals when they
// are not what the contract says: replies come over the private session bus
// from a second connection, so that Qt demarshals them as it does the shell's.

#include "platform/gnome/ShellMessages.h"

#include "platform/gnome/ExtensionState.h"
#include "platform/gnome/GnomeDisplayList.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>

namespace quillmere::gnome {
namespace {

// Answers every call with the arguments it is given, from a thread of its own.
class Answerer final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const std::scoped_lock lock(mutex);
        connection.send(message.createReply(answer));
        return true;
    }
    std::mutex mutex;
    QVariantList answer;
};

class ShellMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerShellTypes();
        answerer_.moveToThread(&thread_);
        context_.moveToThread(&thread_);
        thread_.start();
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                QDBusConnection bus =
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
                bus.registerVirtualObject(QStringLiteral("/answer"), &answerer_);
                service_ = bus.baseService();
            },
            Qt::BlockingQueuedConnection);
    }
    void TearDown() override {
        QMetaObject::invokeMethod(
            &context_, [] { QDBusConnection::disconnectFromBus(name); },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    QDBusMessage replyWith(const QVariantList& arguments) {
        {
            const std::scoped_lock lock(answerer_.mutex);
            answerer_.answer = arguments;
        }
        return QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(service_, QStringLiteral("/answer"),
                                           QStringLiteral("test.Answer"), QStringLiteral("Ask")));
    }

    static inline const QString name = QStringLiteral("answerer");
    Answerer answerer_;
    QObject context_;
    QThread thread_;
    QString service_;
};

QVariant integers(QList<int> values) {
    return QVariant::fromValue(values);
}

// Found by fuzz/shell_messages: a reply of another signature was read as the
// expected structure, and Qt read past what it held (a crash in libdbus).
TEST_F(ShellMessagesTest, RepliesOfAnotherSignatureReadAsNothing) {
    EXPECT_FALSE((ShellMessages::workAreas(replyWith({integers({1, 2, 3, 4})}))).has_value());
    EXPECT_FALSE(
        (ShellMessages::barrierIds(replyWith({QStringList{QStringLiteral("7")}}))).has_value());
    EXPECT_FALSE((ShellMessages::version(replyWith({QStringLiteral("3"), QStringLiteral("x")})))
                     .has_value());
    EXPECT_FALSE((extensionStateOf(replyWith({integers({1})}))).has_value());
    EXPECT_FALSE((ShellMessages::pointerMonitor(replyWith({1u}))).has_value());
    EXPECT_FALSE((ShellMessages::pointerMonitor(replyWith({-1}))).has_value());
    EXPECT_TRUE(
        parseCurrentState(replyWith({1u, integers({1}), integers({2}), QVariantMap()})).empty());

    // And the contract's own signatures still read.
    const auto areas = ShellMessages::workAreas(
        replyWith({QVariant::fromValue(QList<ShellArea>{{0, 32, 1920, 1048}})}));
    ASSERT_TRUE(areas.has_value());
    EXPECT_EQ(*areas, (QList<ShellArea>{{0, 32, 1920, 1048}}));
    EXPECT_EQ(ShellMessages::barrierIds(replyWith({QVariant::fromValue(QList<uint>{4, 5})})),
              (std::vector<unsigned>{4, 5}));
    EXPECT_EQ(ShellMessages::version(replyWith({shellProtocolVersion, QStringLiteral("12")})),
              QStringLiteral("12"));
    EXPECT_EQ(extensionStateOf(replyWith({QVariantMap{{QStringLiteral("state"), 1.0}}})),
              QStringLiteral("enabled"));
    EXPECT_EQ(ShellMessages::pointerMonitor(replyWith({1})), std::optional(1));
}

// Found by fuzz/shell_messages: hits and pointer reports at NaN or infinity
// were handed to the guard as points.
TEST(ShellSignals, AreHeardOnlyAtFinitePoints) {
    const auto signal = [](const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createSignal(
            QStringLiteral("/"), QStringLiteral("x.y"), QStringLiteral("Hit"));
        message.setArguments(arguments);
        return message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto hit = ShellMessages::hit(signal({1u, 2u, 100.0, 1079.0, 0.0, 3.0, 0u}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->y, 1079.0);
    for (const QVariantList& bad : {QVariantList{1u, 2u, nan, 1079.0, 0.0, 3.0, 0u},
                                    QVariantList{1u, 2u, 100.0, inf, 0.0, 3.0, 0u},
                                    QVariantList{1u, 2u, 100.0, 1079.0, -inf, 3.0, 0u},
                                    QVariantList{1u, 2u, 100.0, 1079.0, 0.0, nan, 0u}}) {
        EXPECT_FALSE((ShellMessages::hit(signal(bad))).has_value());
    }
    EXPECT_TRUE(ShellMessages::pointerInside(signal({5.0, 6.0, 0u})).has_value());
    EXPECT_FALSE((ShellMessages::pointerInside(signal({nan, 6.0, 0u}))).has_value());
    EXPECT_FALSE((ShellMessages::pointerInside(signal({5.0, -inf, 0u}))).has_value());
}

} // namespace
} // namespace quillmere::gnome
