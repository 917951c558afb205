#pragma once

#include "gnome-extension/ShellContract.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <optional>

namespace quillmere::gnome {

// What GNOME Shell says of Quillmere's extension, for diagnosis.
struct ExtensionState {
    // "enabled", "disabled", "error", "out of date", ... or "not known to the
    // shell" (not installed, or installed after the shell started).
    QString state;
    // The extension's own version while it answers with this build's protocol.
    std::optional<QString> version;
};

// The state a GetExtensionInfo reply gives; nothing when the reply says none.
std::optional<QString> extensionStateOf(const QDBusMessage& reply);

ExtensionState
readExtensionState(QDBusConnection bus,
                   const QString& uuid = QString::fromLatin1(contract::extensionUuid));

} // namespace quillmere::gnome
