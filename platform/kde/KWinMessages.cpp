/*
 * Decodes D-Bus messages for the KWin backend into plain values and keeps no state. A message is
 * accepted either by its whole signature, through isReply, or by the types of its demarshalled
 * arguments, through typed; only then are arguments read by index. Unusable input gives nothing,
 * an empty list or false, depending on the function.
 */
#include "KWinMessages.h"

#include "kwin-contract/KWinContract.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace quillmere::kde::KWinMessages {

namespace {

bool isReply(const QDBusMessage& reply, const char* signature) {
    return reply.type() == QDBusMessage::ReplyMessage &&
           reply.signature() == QLatin1String(signature);
}

// Arguments of exactly these types, as Qt demarshals them.
bool typed(const QVariantList& arguments, std::initializer_list<QMetaType::Type> types) {
    // The comparison covers the lengths too, so a match also proves that the indices read
    // afterwards exist.
    return std::ranges::equal(arguments, types, [](const QVariant& value, QMetaType::Type type) {
        return value.userType() == type;
    });
}

// KWin's numbers are never infinite or NaN; another sender's may be.
bool finite(const QVariant& x, const QVariant& y) {
    return std::isfinite(x.toDouble()) && std::isfinite(y.toDouble());
}

} // namespace

// The signature requires the text after the number, but only the number is compared.
bool speaksOurProtocol(const QDBusMessage& reply) {
    return isReply(reply, "us") &&
           reply.arguments().constFirst().toUInt() == kwin::contract::protocolVersion;
}

std::optional<std::vector<KWinOutput>> outputs(const QDBusMessage& reply) {
    // Qt reads a structure of another signature past the end of what it holds.
    if (!isReply(reply, "a(siiiiay)")) {
        return std::nullopt;
    }
    std::vector<KWinOutput> outputs;
    // The argument is a cursor over the array: the fields have to be read in the signature's
    // order, and each structure closed before the next is opened.
    const auto argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString name;
        int x = 0, y = 0, width = 0, height = 0;
        QByteArray edid;
        argument.beginStructure();
        argument >> name >> x >> y >> width >> height >> edid;
        argument.endStructure();
        // An output without an area is left out only after its structure was read whole, so the
        // cursor already stands at the next one. An empty array gives an empty vector, not
        // nothing.
        if (width > 0 && height > 0) {
            outputs.push_back({name.toStdString(), x, y, width, height,
                               std::vector<std::uint8_t>(edid.begin(), edid.end())});
        }
    }
    argument.endArray();
    return outputs;
}

// Output 0 is valid; a negative index gives nothing.
std::optional<int> pointerOutput(const QDBusMessage& reply) {
    const QVariantList a = reply.arguments();
    if (reply.type() != QDBusMessage::ReplyMessage || !typed(a, {QMetaType::Int}) ||
        a[0].toInt() < 0) {
        return std::nullopt;
    }
    return a[0].toInt();
}

// The list comes wrapped in a variant, whose content the signature "v" does not reveal, hence the
// second type check. A failed call and an empty list look the same to the caller.
QStringList availablePlugins(const QDBusMessage& reply) {
    if (!isReply(reply, "v")) {
        return {};
    }
    const QVariant held = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return held.userType() == QMetaType::QStringList ? held.toStringList() : QStringList();
}

// The types are tested before finite reads a[1] and a[2], which a shorter message would not have.
std::optional<Push> pushed(const QDBusMessage& signal) {
    const QVariantList a = signal.arguments();
    // Heard whatever its arguments: only what the contract says is a push.
    if (!typed(a, {QMetaType::UInt, QMetaType::Double, QMetaType::Double, QMetaType::UInt}) ||
        !finite(a[1], a[2])) {
        return std::nullopt;
    }
    return Push{a[0].toUInt(), a[1].toDouble(), a[2].toDouble(), a[3].toUInt()};
}

} // namespace quillmere::kde::KWinMessages
