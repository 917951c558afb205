/*
 * Decodes the extension's D-Bus messages into plain values, or nothing, and keeps no state.
 * Replies are checked for message type and exact signature before a value is read; signals are
 * checked by argument count and, where they carry a pointer position, for finite numbers. Callers
 * therefore need only test the optional.
 */
#include "ShellMessages.h"

#include <QDBusArgument>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quillmere::gnome::ShellMessages {

namespace {

// A reply's one argument, read as T; nothing for an error or a reply of
// another signature, which Qt would read past the end of what it holds.
template <typename T>
std::optional<T> onlyArgument(const QDBusMessage& reply, QLatin1String signature) {
    // The type is tested as well as the signature, since an error message can carry arguments of
    // its own. A match also guarantees that argument 0 exists.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != signature) {
        return std::nullopt;
    }
    T value;
    // Qt hands over arrays like these still packed in a QDBusArgument, so they are unpacked here
    // by the stream operators, ShellArea's included.
    reply.arguments()[0].value<QDBusArgument>() >> value;
    return value;
}

// A point or a motion the guard can use: the compositor's numbers are never
// infinite or NaN, a sender that is not the compositor may send them.
bool allFinite(std::initializer_list<QVariant> values) {
    return std::ranges::all_of(values,
                               [](const QVariant& v) { return std::isfinite(v.toDouble()); });
}

} // namespace

// The reply holds the protocol number, then the extension's version text. Another protocol number
// gives nothing, just as an error does. The signature test comes before arguments[0] is read, as
// an error may have no arguments.
std::optional<QString> version(const QDBusMessage& reply) {
    const QVariantList arguments = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("us") ||
        arguments[0].toUInt() != shellProtocolVersion) {
        return std::nullopt;
    }
    return arguments[1].toString();
}

// An empty array gives an empty vector, which is not the same as nothing: the request was accepted
// and made no barriers.
std::optional<std::vector<unsigned>> barrierIds(const QDBusMessage& reply) {
    const auto ids = onlyArgument<QList<unsigned>>(reply, QLatin1String("au"));
    if (!ids) {
        return std::nullopt;
    }
    return std::vector<unsigned>(ids->begin(), ids->end());
}

std::optional<QList<ShellArea>> workAreas(const QDBusMessage& reply) {
    return onlyArgument<QList<ShellArea>>(reply, QLatin1String("a(iiii)"));
}

// Index 0 is a valid monitor; a negative one stands for no monitor and becomes nothing.
std::optional<int> pointerMonitor(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != QLatin1String("i") ||
        reply.arguments()[0].toInt() < 0) {
        return std::nullopt;
    }
    return reply.arguments()[0].toInt();
}

// Other errors, such as a timeout or an unowned bus name, give false, so they are not mistaken for
// a rival holder.
bool deniedForAnotherHolder(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage &&
           reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.AccessDenied");
}

// The size is tested first, so the indices given to allFinite exist. The order on the wire is
// barrier, event, x, y, dx, dy, modifiers.
std::optional<ShellHit> hit(const QDBusMessage& signal) {
    const QVariantList a = signal.arguments();
    if (a.size() != 7 || !allFinite({a[2], a[3], a[4], a[5]})) {
        return std::nullopt;
    }
    return ShellHit{a[0].toUInt(),   a[1].toUInt(),   a[2].toDouble(), a[3].toDouble(),
                    a[4].toDouble(), a[5].toDouble(), a[6].toUInt()};
}

// The signal has three arguments, and the middle one is not passed on: modifiers are at index 2,
// not 1.
std::optional<Left> left(const QDBusMessage& signal) {
    const QVariantList a = signal.arguments();
    if (a.size() != 3) {
        return std::nullopt;
    }
    return Left{a[0].toUInt(), a[2].toUInt()};
}

std::optional<unsigned> modifiers(const QDBusMessage& signal) {
    const QVariantList a = signal.arguments();
    if (a.size() != 1) {
        return std::nullopt;
    }
    return a[0].toUInt();
}

std::optional<ShellPointerReport> pointerInside(const QDBusMessage& signal) {
    const QVariantList a = signal.arguments();
    if (a.size() != 3 || !allFinite({a[0], a[1]})) {
        return std::nullopt;
    }
    return ShellPointerReport{a[0].toDouble(), a[1].toDouble(), a[2].toUInt()};
}

std::optional<ShellArea> statusItemFrame(const QDBusMessage& signal) {
    const QVariantList a = signal.arguments();
    if (a.size() != 4) {
        return std::nullopt;
    }
    return ShellArea{a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
}

} // namespace quillmere::gnome::ShellMessages
