/*
 * Asks GNOME Shell over D-Bus what it knows of one extension and turns the answer into words for
 * display. readExtensionState makes the call, extensionStateOf interprets the reply, and
 * ShellConnection supplies the version.
 */
#include "ExtensionState.h"

#include "ShellConnection.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QVariantMap>

namespace quillmere::gnome {
namespace {

constexpr int timeoutMs = 2000;

// GNOME Shell's ExtensionState numbers.
QString stateName(int state) {
    switch (state) {
    case 1:
        return QStringLiteral("enabled");
    case 2:
        return QStringLiteral("disabled");
    case 3:
        return QStringLiteral("error");
    case 4:
        return QStringLiteral("out of date");
    case 5:
        return QStringLiteral("downloading");
    case 6:
        return QStringLiteral("initialized");
    case 99:
        return QStringLiteral("uninstalled");
    default:
        return QStringLiteral("unknown state %1").arg(state);
    }
}

} // namespace

// The signature check admits exactly one argument, a string-keyed dictionary, so arguments()[0]
// exists below. A dictionary without a state entry, such as an empty one, yields nothing.
std::optional<QString> extensionStateOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("a{sv}")) {
        return std::nullopt;
    }
    QVariantMap info;
    reply.arguments()[0].value<QDBusArgument>() >> info;
    if (!info.contains(QStringLiteral("state"))) {
        return std::nullopt;
    }
    return stateName(info.value(QStringLiteral("state")).toInt());
}

ExtensionState readExtensionState(QDBusConnection bus, const QString& uuid) {
    ExtensionState result{QStringLiteral("not known to the shell"), std::nullopt};
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"));
    call.setArguments({uuid});
    // Asking must not launch the service when nobody owns the name.
    call.setAutoStartService(false);
    // Blocks the calling thread until the reply arrives, for at most timeoutMs.
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    // Errors and timeouts end here, leaving the version unset.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        result.state = QStringLiteral("no answer from GNOME Shell");
        return result;
    }
    // When the reply holds no state, the initial "not known to the shell" stands, and the version
    // is still read.
    if (auto state = extensionStateOf(reply)) {
        result.state = std::move(*state);
    }
    const ShellConnection connection(bus);
    result.version = connection.version();
    return result;
}

} // namespace quillmere::gnome
