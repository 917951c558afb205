/*
 * Answers D-Bus requests about zones and keeps the pointer guard in step with the one program that
 * holds them. A request enters at handleMessage, which checks its interface and signature before a
 * private method reads the arguments and sends the reply. setZones turns the integers into zones
 * for the guard, while pushed goes the other way and reports a push to the holder. The holder's
 * name, the zones and the guard's copy of them belong together: letGo empties all of them, whereas
 * an unsuitable new layout empties only the zones.
 */
#include "ZoneService.h"

#include "ZoneFilter.h"
#include "kwin-contract/KWinContract.h"
#include "kwin-contract/KWinInterfaceXml.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <core/output.h>
#include <input.h>
#include <pointer_input.h>
#include <utils/edid.h>
#include <workspace.h>

namespace quillmere::kwin {
namespace {

// Bounds how much setZones reads; readZones divides by a constant of its own, so the two must stay
// equal.
constexpr std::size_t intsPerZone = 5;

// One entry of the GetOutputs reply. The field order is the wire order, so both operators below
// must stream the fields alike, as the D-Bus structure (siiiiay).
struct OutputRecord {
    QString name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QByteArray edid;
};

QDBusArgument& operator<<(QDBusArgument& argument, const OutputRecord& record) {
    argument.beginStructure();
    argument << record.name << record.x << record.y << record.width << record.height << record.edid;
    argument.endStructure();
    return argument;
}

// Registration with QtDBus needs both directions, so this has to exist although records are only
// sent here.
const QDBusArgument& operator>>(const QDBusArgument& argument, OutputRecord& record) {
    argument.beginStructure();
    argument >> record.name >> record.x >> record.y >> record.width >> record.height >> record.edid;
    argument.endStructure();
    return argument;
}

QString errorName(const char* name) {
    return QStringLiteral("org.freedesktop.DBus.Error.") + QLatin1String(name);
}

// Enabled desktop outputs, KWin's order (the primary first).
QList<KWin::Output*> desktopOutputs() {
    // getOutputs and frames both start from this list, so the index that GetPointerOutput returns
    // counts in the order of GetOutputs.
    QList<KWin::Output*> outputs;
    for (KWin::Output* output : KWin::workspace()->outputOrder()) {
        if (output->isEnabled() && !output->isPlaceholder() && !output->isNonDesktop()) {
            outputs.append(output);
        }
    }
    return outputs;
}

} // namespace
} // namespace quillmere::kwin

// The macro specialises a Qt template and has to stand at global scope, hence the namespace closed
// above and opened again below.
Q_DECLARE_METATYPE(quillmere::kwin::OutputRecord)

namespace quillmere::kwin {

ZoneService::ZoneService(MotionGuard& guard, QObject* parent)
    : QDBusVirtualObject(parent), guard_(guard), bus_(QDBusConnection::sessionBus()),
      watcher_(QString(), bus_, QDBusServiceWatcher::WatchForUnregistration) {
    // Without both registrations QtDBus could not marshal the list that getOutputs wraps in a
    // QVariant.
    qDBusRegisterMetaType<OutputRecord>();
    qDBusRegisterMetaType<QList<OutputRecord>>();
    connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& name) {
                // Only the present holder's departure frees the zones; a notice about an earlier
                // one must not take them from its successor.
                if (name == holder_) {
                    letGo();
                }
            });
    connect(KWin::workspace(), &KWin::Workspace::outputsChanged, this,
            &ZoneService::handleOutputsChanged);
    // Goes on the bus only after the types and connections are set up, so the first request finds
    // them ready.
    bus_.registerVirtualObject(QLatin1String(contract::objectPath), this,
                               QDBusConnection::SingleNode);
    broadcast("Started");
}

// Leaves the bus first, so that no request can set zones again once the guard is cleared. The
// guard is only referenced and has to outlive this object.
ZoneService::~ZoneService() {
    bus_.unregisterObject(QLatin1String(contract::objectPath));
    guard_.clear();
    broadcast("Stopped");
}

QString ZoneService::introspect(const QString&) const {
    return QLatin1String(contract::introspection);
}

// False leaves the message to QtDBus; true means it was answered here, errors included. A D-Bus
// call may omit its interface, so an empty one is matched by member alone.
bool ZoneService::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    const QString interface = message.interface();
    if (!interface.isEmpty() && interface != QLatin1String(contract::interfaceName)) {
        return false;
    }
    const QString member = message.member();
    const QString signature = message.signature();
    // Answers a mismatch itself, so the branches below have nothing to do when it fails. The
    // methods behind it count on this check: they take arguments by position without looking at
    // how many there are.
    const auto expect = [&](const char* wanted) {
        if (signature == QLatin1String(wanted)) {
            return true;
        }
        reply(message.createErrorReply(errorName("InvalidArgs"),
                                       QStringLiteral("%1 takes (%2), not (%3)")
                                           .arg(member, QLatin1String(wanted), signature)));
        return false;
    };
    if (member == QLatin1String("GetVersion")) {
        if (expect("")) {
            reply(message.createReply(
                {contract::protocolVersion, QStringLiteral(QUILLMERE_VERSION)}));
        }
    } else if (member == QLatin1String("GetOutputs")) {
        if (expect("")) {
            getOutputs(message);
        }
    } else if (member == QLatin1String("SetZones")) {
        // An array of 32-bit integers, five to a zone, then the unsigned mask of unlocking
        // modifiers.
        if (expect("aiu")) {
            setZones(message);
        }
    } else if (member == QLatin1String("Release")) {
        if (expect("u")) {
            release(message);
        }
    } else if (member == QLatin1String("GetPointerOutput")) {
        if (expect("")) {
            getPointerOutput(message);
        }
    } else {
        reply(message.createErrorReply(errorName("UnknownMethod"),
                                       QStringLiteral("No method %1").arg(member)));
    }
    return true;
}

void ZoneService::getOutputs(const QDBusMessage& message) {
    QList<OutputRecord> records;
    for (KWin::Output* output : desktopOutputs()) {
        const QRect frame = output->geometry();
        records.append({output->name(), frame.x(), frame.y(), frame.width(), frame.height(),
                        output->edid().raw()});
    }
    reply(message.createReply(QVariant::fromValue(records)));
}

// Checks the caller, reads, validates, and only then touches any member, so a refusal at any step
// leaves the earlier zones in force. A holder may call again to replace its own zones.
void ZoneService::setZones(const QDBusMessage& message) {
    const QString sender = message.service();
    if (!holder_.isEmpty() && sender != holder_) {
        reply(message.createErrorReply(errorName("AccessDenied"),
                                       QStringLiteral("Another program holds the zones")));
        return;
    }
    // Read one more than the limit at most: a longer array is refused by
    // its length, whatever it holds.
    const auto argument = message.arguments().constFirst().value<QDBusArgument>();
    constexpr std::size_t most = contract::maxZones * intsPerZone;
    std::vector<std::int32_t> request;
    request.reserve(most + 1);
    argument.beginArray();
    // Were the limit two zones, most would be 10 and reading would stop at 11 integers, which is
    // enough for readZones to answer tooLong.
    while (!argument.atEnd() && request.size() <= most) {
        std::int32_t value = 0;
        argument >> value;
        request.push_back(value);
    }
    std::vector<Zone> zones;
    const std::vector<OutputFrame> outputs = frames();
    switch (readZones(request, outputs, zones)) {
    case ZoneRefusal::tooLong:
        reply(message.createErrorReply(errorName("LimitsExceeded"),
                                       QStringLiteral("At most %1 zones").arg(contract::maxZones)));
        return;
    case ZoneRefusal::malformed:
        reply(message.createErrorReply(errorName("InvalidArgs"),
                                       QStringLiteral("Not a list of zones")));
        return;
    case ZoneRefusal::notOuterEdge:
        reply(message.createErrorReply(
            errorName("InvalidArgs"),
            QStringLiteral("A zone does not lie along an outer edge of the layout")));
        return;
    case ZoneRefusal::none:
        break;
    }
    // An empty list gives the zones up. The reply is sent before letGo broadcasts Vacated, and a
    // caller that holds nothing gets the reply and changes nothing.
    if (zones.empty()) {
        reply(message.createReply());
        if (sender == holder_) {
            letGo();
        }
        return;
    }
    if (holder_.isEmpty()) {
        holder_ = sender;
        // The watch starts before the bus is asked, so a caller that leaves in between is still
        // noticed.
        watcher_.setWatchedServices({holder_});
        checkHolderStillThere();
    }
    zones_ = std::move(zones);
    // Translated from the contract's bits to KWin's flags, because the guard tests it against the
    // raw flags of each motion.
    unlock_ = keyboardModifiers(message.arguments().at(1).toUInt()).toInt();
    // The guard takes its own copy and ends any push under way; zones_ stays here to be tested
    // when the outputs change.
    guard_.setZones(zones_, unlock_);
    reply(message.createReply());
}

// A number that is not the push under way is answered with false, not an error, since a release
// can arrive after its push has ended. With no holder the name is empty and no caller matches it.
void ZoneService::release(const QDBusMessage& message) {
    if (message.service() != holder_) {
        reply(message.createErrorReply(errorName("AccessDenied"),
                                       QStringLiteral("The caller holds no zones")));
        return;
    }
    reply(message.createReply(QVariant(guard_.release(message.arguments().constFirst().toUInt()))));
}

void ZoneService::getPointerOutput(const QDBusMessage& message) {
    // Where another program keeps the pointer out, where it goes is its own.
    if (!holder_.isEmpty() && message.service() != holder_) {
        reply(message.createErrorReply(errorName("AccessDenied"),
                                       QStringLiteral("Another program holds the zones")));
        return;
    }
    // Only which output: KWin keeps the pointer's place from its clients.
    const QPointF at = KWin::input()->pointer()->pos();
    // The index is -1 when the pointer is on none of the listed outputs.
    reply(message.createReply(QVariant(outputAt(frames(), at.x(), at.y()))));
}

// Runs inside the filter's handling of a motion, so it sends without waiting for an answer. The
// signal is addressed to the holder alone.
void ZoneService::pushed(std::uint32_t push, double x, double y, unsigned modifiers) {
    if (holder_.isEmpty()) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createTargetedSignal(
        holder_, QLatin1String(contract::objectPath), QLatin1String(contract::interfaceName),
        QStringLiteral("Pushed"));
    signal << push << x << y << modifiers;
    bus_.send(signal);
}

void ZoneService::checkHolderStillThere() {
    // It may have gone before the watch began. Asked without waiting: the
    // compositor never blocks on the bus.
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << holder_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    // The holder may have changed by the time the answer comes. The name asked about is kept for
    // comparison, so that an error about an earlier holder does not evict the present one.
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, asked = holder_](QDBusPendingCallWatcher* call) {
                // The watcher is still emitting its signal here, so its deletion has to wait for
                // the event loop.
                call->deleteLater();
                if (call->isError() && asked == holder_) {
                    letGo();
                }
            });
}

// Vacated goes out last: a program that responds to it with SetZones finds no holder in its way.
void ZoneService::letGo() {
    guard_.clear();
    zones_.clear();
    holder_.clear();
    watcher_.setWatchedServices({});
    broadcast("Vacated");
}

// One zone that no longer fits drops them all, but the holder keeps its claim and can send new
// zones for the new layout while others are still refused. Zones that all fit stay, along with any
// push under way.
void ZoneService::handleOutputsChanged() {
    if (!zonesFit(zones_, frames())) {
        zones_.clear();
        guard_.clear();
    }
    broadcast("OutputsChanged");
}

// Read afresh at each call, so a request is always judged by the current layout.
std::vector<OutputFrame> ZoneService::frames() const {
    std::vector<OutputFrame> frames;
    for (KWin::Output* output : desktopOutputs()) {
        const QRect frame = output->geometry();
        frames.push_back({frame.x(), frame.y(), frame.width(), frame.height()});
    }
    return frames;
}

void ZoneService::reply(const QDBusMessage& reply) {
    bus_.send(reply);
}

void ZoneService::broadcast(const char* name) {
    bus_.send(QDBusMessage::createSignal(QLatin1String(contract::objectPath),
                                         QLatin1String(contract::interfaceName),
                                         QLatin1String(name)));
}

} // namespace quillmere::kwin
