// What the KDE backend reads from the plugin's replies and signals when they
// are not what the contract says.

#include "platform/kde/KWinMessages.h"

#include <QDBusMessage>
#include <gtest/gtest.h>
#include <limits>

namespace quillmere::kde {
namespace {

// Builds a reply without a bus: the call is not sent, and createReply only makes a reply message
// carrying the given arguments, which is what pointerOutput is handed.
QDBusMessage replyWith(const QVariantList& arguments) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"), QStringLiteral("/"),
                                          QStringLiteral("x.y"), QStringLiteral("GetPointerOutput"))
        .createReply(arguments);
}

QDBusMessage pushedWith(const QVariantList& arguments) {
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/"), QStringLiteral("x.y"),
                                                     QStringLiteral("Pushed"));
    signal.setArguments(arguments);
    return signal;
}

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(KWinMessagesTest, ThePointersOutputIsAnIndexOfTheContractsType) {
    EXPECT_EQ(KWinMessages::pointerOutput(replyWith({1})), std::optional(1));
    // In order: an int below zero, an unsigned, a double, one argument too many and none at all.
    // 1u and 1.0 hold the same number as the accepted 1, so only their type can rule them out.
    for (const QVariantList& bad : {QVariantList{-1}, QVariantList{1u}, QVariantList{1.0},
                                    QVariantList{1, 2}, QVariantList{}}) {
        EXPECT_FALSE(KWinMessages::pointerOutput(replyWith(bad)).has_value()) << bad.size();
    }
    // A refused call comes back as an error message, which must read as no output just as a
    // malformed reply does.
    const QDBusMessage denied = replyWith({}).createErrorReply(
        QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"), QStringLiteral("held"));
    EXPECT_FALSE(KWinMessages::pointerOutput(denied).has_value());
}

// Pushed is heard with whatever arguments a sender gives it.
TEST(KWinMessagesTest, APushIsHeardOnlyAtAFinitePointOfTheContractsTypes) {
    const auto push = KWinMessages::pushed(pushedWith({7u, 640.0, 799.0, 4u}));
    // An assertion, not an expectation, because the lines below dereference the optional.
    ASSERT_TRUE(push.has_value());
    EXPECT_EQ(push->push, 7u);
    EXPECT_EQ(push->y, 799.0);
    EXPECT_EQ(push->modifiers, 4u);
    // A NaN x, an infinite y, a signed push number, a missing modifiers argument and a push number
    // sent as text. Apart from the missing one, each row changes a single argument of the accepted
    // push.
    for (const QVariantList& bad :
         {QVariantList{7u, nan, 799.0, 4u}, QVariantList{7u, 640.0, inf, 4u},
          QVariantList{7, 640.0, 799.0, 4u}, QVariantList{7u, 640.0, 799.0},
          QVariantList{QStringLiteral("7"), 640.0, 799.0, 4u}}) {
        EXPECT_FALSE(KWinMessages::pushed(pushedWith(bad)).has_value());
    }
}

} // namespace
} // namespace quillmere::kde
