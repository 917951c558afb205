#pragma once

#include "RemoteCommand.h"

#include <QDBusMessage>
#include <QString>
#include <optional>

namespace quillmere {

// What a call of the running instance's own D-Bus methods asks for, read from
// its member, signature and arguments alone: a command, or the error that
// refuses it.
struct BusRequest {
    std::optional<RemoteCommand> command;
    QString errorName;
    QString error;

    static BusRequest of(const QDBusMessage& call, const QString& interfaceName);
};

} // namespace quillmere
