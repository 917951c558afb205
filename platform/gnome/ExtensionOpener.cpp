/*
 * Answers a request for the permission's settings with up to three attempts, each made only when
 * the one before failed: a D-Bus call to the shell, one to the Extensions app, then the desktop's
 * opener. Both calls block the calling thread.
 */
#include "ExtensionOpener.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace quillmere::gnome {
namespace {

// Only when the user asked: a button press may wait this long for the shell.
constexpr int shellTimeoutMs = 3000;

} // namespace

ExtensionOpener::ExtensionOpener(platform::Opener& desktop, QDBusConnection bus, QString uuid)
    : desktop_(desktop), bus_(std::move(bus)), uuid_(std::move(uuid)) {}

void ExtensionOpener::openSettings(platform::SettingsPlace place) {
    // The two waits add up, to at most about 6 seconds before the desktop is asked.
    if (place == platform::SettingsPlace::permission &&
        (enableExtension() || openExtensionsApp())) {
        return;
    }
    desktop_.openSettings(place);
}

bool ExtensionOpener::enableExtension() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell"), QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("EnableExtension"));
    call.setArguments({uuid_});
    call.setAutoStartService(false);
    const QDBusMessage reply = bus_.call(call, QDBus::Block, shellTimeoutMs);
    // A reply alone is not enough; the shell also has to answer true.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments()[0].toBool();
}

bool ExtensionOpener::openExtensionsApp() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Extensions"), QStringLiteral("/org/gnome/Extensions"),
        QStringLiteral("org.freedesktop.Application"), QStringLiteral("Activate"));
    // Activate takes a map of platform data, left empty here. Its reply carries no result, so
    // arrival alone counts as success.
    call.setArguments({QVariantMap()});
    return bus_.call(call, QDBus::Block, shellTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace quillmere::gnome
