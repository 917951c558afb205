/*
 * Turns a D-Bus method call into a RemoteCommand, or into an error name and text to refuse it
 * with. It matches the member together with its exact signature and then checks the argument's
 * value. It sends nothing and runs nothing, so both are left to the caller, who tells the outcomes
 * apart by whether command is set.
 */
#include "BusRequest.h"

#include <QDBusError>

namespace quillmere {

BusRequest BusRequest::of(const QDBusMessage& call, const QString& interfaceName) {
    const QString member = call.member();
    const QString signature = call.signature();
    const auto refuse = [](const QString& text) {
        return BusRequest{std::nullopt, QDBusError::errorString(QDBusError::InvalidArgs), text};
    };
    RemoteCommand command;
    // The signature is checked before arguments() is read, so at(0) exists and holds a string. Pin
    // with an integer ends as an unknown method.
    if (member == QStringLiteral("Pin") && signature == QStringLiteral("s")) {
        const QString display = call.arguments().at(0).toString();
        command.kind = RemoteCommand::Kind::pin;
        // An empty string leaves display unset, as D-Bus has no optional arguments to leave out.
        if (!display.isEmpty()) {
            command.display = display.toStdString();
            if (!isAcceptableDisplayArgument(*command.display)) {
                return refuse(QStringLiteral("Not a display: a line break or NUL in its name"));
            }
        }
    } else if (member == QStringLiteral("Unpin") && signature.isEmpty()) {
        command.kind = RemoteCommand::Kind::unpin;
    } else if (member == QStringLiteral("Prevent") && signature == QStringLiteral("s")) {
        const QString how = call.arguments().at(0).toString();
        command.kind = RemoteCommand::Kind::prevent;
        if (how == QStringLiteral("on")) {
            command.prevent = RemoteCommand::Prevent::on;
        } else if (how == QStringLiteral("off")) {
            command.prevent = RemoteCommand::Prevent::off;
        } else if (how == QStringLiteral("toggle")) {
            command.prevent = RemoteCommand::Prevent::toggle;
        } else {
            // The comparison is case-sensitive, so "On" is refused here too.
            return refuse(QStringLiteral("Invalid argument '%1' for Prevent; valid arguments are "
                                         "'on', 'off' and 'toggle'")
                              .arg(how));
        }
    } else if (member == QStringLiteral("Quit") && signature.isEmpty()) {
        command.kind = RemoteCommand::Kind::quit;
    } else {
        return {std::nullopt, QDBusError::errorString(QDBusError::UnknownMethod),
                QStringLiteral("No method %1 with signature \"%2\" in %3")
                    .arg(member, signature, interfaceName)};
    }
    return {command, {}, {}};
}

} // namespace quillmere
