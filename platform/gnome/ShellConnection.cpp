/*
 * Talks to the GNOME Shell extension over D-Bus. Requests are built by methodCall and then sent
 * without a watcher, handed to whenAnswered with a callback, or, for the first version check and
 * pointerMonitor, waited for. ShellMessages decodes what comes back; a signal it cannot decode is
 * dropped before the matching callback runs. version_, owner_ and ownerEpoch_ together describe
 * the bus name's owner: acceptVersion sets the first two, handleOwnerChanged clears them, and the
 * epoch tells a late version answer from a current one.
 */
#include "ShellConnection.h"

#include "ShellMessages.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace quillmere::gnome {
namespace {

// Bounds how long the constructor can block. A slower answer is still taken, through askVersion.
constexpr int versionTimeoutMs = 1000;
// The shell answers from its main loop at once; a frame's wait is already long.
constexpr int pointerTimeoutMs = 250;

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

} // namespace

// Signals are subscribed to and the owner is watched before the version is asked, so a change
// during the check is not missed. When the blocking check succeeds, availabilityChanged is emitted
// before a caller can connect to it, so the creator has to read answers() once after construction.
ShellConnection::ShellConnection(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)),
      watcher_(new QDBusServiceWatcher(text(shellService), bus_,
                                       QDBusServiceWatcher::WatchForOwnerChange, this)) {
    registerShellTypes();
    const struct {
        const char* name;
        const char* slot;
    } subscriptions[] = {
        {"Hit", SLOT(handleHit(QDBusMessage))},
        {"Left", SLOT(handleLeft(QDBusMessage))},
        {"ModifiersChanged", SLOT(handleModifiersChanged(QDBusMessage))},
        {"Vacated", SLOT(handleVacated())},
        {"PointerInside", SLOT(handlePointerInside(QDBusMessage))},
        {"MonitorsChanged", SLOT(handleMonitorsChanged())},
        {"StatusItemActivated", SLOT(handleStatusItemActivated(QDBusMessage))},
    };
    // Subscribed under the well-known name, so the subscriptions outlive a change of owner. No
    // signature is given here, which is why the slots take the raw message and leave checking its
    // arguments to ShellMessages.
    for (const auto& s : subscriptions) {
        bus_.connect(text(shellService), text(shellPath), text(shellInterface), text(s.name), this,
                     s.slot);
    }
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                handleOwnerChanged(newOwner);
            });
    // QDBus::Block runs no event loop: an owner change that arrives meanwhile is handled only
    // after the constructor has returned to the loop.
    acceptVersion(bus_.call(methodCall("GetVersion"), QDBus::Block, versionTimeoutMs));
    // A shell still busy starting may answer late: the answer counts when it comes.
    if (!version_) {
        askVersion(text(shellService));
    }
}

ShellConnection::~ShellConnection() = default;

// The bus does not give out a unique name twice, so a call addressed to an owner_ that has left
// ends in an error and not at its successor.
QDBusMessage ShellConnection::methodCall(const char* method) const {
    return methodCall(owner_.isEmpty() ? text(shellService) : owner_, method);
}

QDBusMessage ShellConnection::methodCall(const QString& destination, const char* method) const {
    QDBusMessage call = QDBusMessage::createMethodCall(destination, text(shellPath),
                                                       text(shellInterface), text(method));
    // The extension is never started on demand: only the shell can load it.
    call.setAutoStartService(false);
    return call;
}

// An error, a timeout or another protocol number leaves the state as it was. The reply's service
// is the sender's unique name even when the call went to the well-known one. Both members are set
// before the signal, so a slot that makes calls at once already reaches the new owner.
void ShellConnection::acceptVersion(const QDBusMessage& reply) {
    auto version = ShellMessages::version(reply);
    if (!version) {
        return;
    }
    version_ = std::move(version);
    owner_ = reply.service();
    Q_EMIT availabilityChanged();
}

// Example: the name passes from :1.5 to :1.9. The epoch goes up by one, so an answer still due
// from :1.5 no longer counts; owner_ and version_ are cleared and availabilityChanged is emitted
// with answers() false; then :1.9 is asked, and its answer emits the signal again. An empty
// newOwner means that the name is free and there is nobody to ask.
void ShellConnection::handleOwnerChanged(const QString& newOwner) {
    ++ownerEpoch_;
    owner_.clear();
    if (version_) {
        version_.reset();
        Q_EMIT availabilityChanged();
    }
    if (!newOwner.isEmpty()) {
        askVersion(newOwner);
    }
}

// onAnswer runs once, for a reply, an error or a timeout alike; the last two arrive as an
// ErrorMessage. The watcher is a child of this object, so destroying the connection first means
// that onAnswer is not called at all.
void ShellConnection::whenAnswered(const QDBusMessage& call,
                                   std::function<void(const QDBusMessage& reply)> onAnswer) {
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [onAnswer = std::move(onAnswer)](QDBusPendingCallWatcher* finished) {
                // The watcher is still emitting its signal here, so it must not be deleted
                // directly; deleteLater also keeps it alive for reading the reply below.
                finished->deleteLater();
                onAnswer(finished->reply());
            });
}

// The epoch is captured when the call leaves. Asked at 3 and answered after a change to 4, the
// reply is ignored, and the question sent to the newer owner decides.
void ShellConnection::askVersion(const QString& destination) {
    whenAnswered(methodCall(destination, "GetVersion"),
                 [this, epoch = ownerEpoch_](const QDBusMessage& reply) {
                     // Not from an owner that has given the name up since.
                     if (epoch == ownerEpoch_ && !version_) {
                         acceptVersion(reply);
                     }
                 });
}

// Without ids, heldByAnother tells the cases apart: true for a refusal in another holder's favour,
// false for an absent extension, a timeout or an unreadable reply.
void ShellConnection::setBarriers(const QList<desktop::BarrierLine>& lines,
                                  const QList<ShellArea>& watches, BarriersSet done) {
    QDBusMessage call = methodCall("SetBarriers");
    call.setArguments(
        {QVariant::fromValue(flatLines(lines)), QVariant::fromValue(flatAreas(watches))});
    whenAnswered(call, [done = std::move(done)](const QDBusMessage& reply) {
        done({ShellMessages::barrierIds(reply), ShellMessages::deniedForAnotherHolder(reply)});
    });
}

void ShellConnection::getWorkAreas(WorkAreasRead done) {
    whenAnswered(methodCall("GetWorkAreas"), [done = std::move(done)](const QDBusMessage& reply) {
        done(ShellMessages::workAreas(reply));
    });
}

// No watcher is attached, so a failure goes unnoticed here; the same holds for pass and
// movePointer. The arguments' C++ types decide the D-Bus signature, here two unsigned integers, so
// changing a parameter's type changes the message the extension gets.
void ShellConnection::release(unsigned barrier, unsigned eventId) {
    QDBusMessage call = methodCall("Release");
    call.setArguments({barrier, eventId});
    bus_.send(call);
}

void ShellConnection::pass(unsigned barrier, unsigned eventId) {
    QDBusMessage call = methodCall("Pass");
    call.setArguments({barrier, eventId});
    bus_.send(call);
}

void ShellConnection::movePointer(double x, double y) {
    QDBusMessage call = methodCall("MovePointer");
    call.setArguments({x, y});
    bus_.send(call);
}

// Blocks the event loop for up to pointerTimeoutMs. Testing version_ first spares that wait when
// no checked extension is there; a timeout reads as nothing too.
std::optional<int> ShellConnection::pointerMonitor() {
    if (!version_) {
        return std::nullopt;
    }
    return ShellMessages::pointerMonitor(
        bus_.call(methodCall("GetPointerMonitor"), QDBus::Block, pointerTimeoutMs));
}

// False passed to done does not prove that the item is shown: an error other than the refusal for
// another holder gives false as well.
void ShellConnection::showStatusItem(bool guarding, std::function<void(bool heldByAnother)> done) {
    QDBusMessage call = methodCall("ShowStatusItem");
    call.setArguments({guarding});
    whenAnswered(call, [done = std::move(done)](const QDBusMessage& reply) {
        done(ShellMessages::deniedForAnotherHolder(reply));
    });
}

void ShellConnection::hideStatusItem() {
    bus_.send(methodCall("HideStatusItem"));
}

void ShellConnection::handleStatusItemActivated(const QDBusMessage& message) {
    const auto frame = ShellMessages::statusItemFrame(message);
    if (frame && onStatusItemActivated) {
        onStatusItemActivated(frame->x, frame->y, frame->width, frame->height);
    }
}

// Like the other handlers with a callback, this tests it first, because calling an empty
// std::function throws.
void ShellConnection::handleHit(const QDBusMessage& message) {
    const auto hit = ShellMessages::hit(message);
    if (hit && onHit) {
        onHit(*hit);
    }
}

void ShellConnection::handleLeft(const QDBusMessage& message) {
    const auto left = ShellMessages::left(message);
    if (left && onLeft) {
        onLeft(left->barrier, left->modifiers);
    }
}

void ShellConnection::handleModifiersChanged(const QDBusMessage& message) {
    const auto modifiers = ShellMessages::modifiers(message);
    if (modifiers && onModifiersChanged) {
        onModifiersChanged(*modifiers);
    }
}

void ShellConnection::handleVacated() {
    Q_EMIT vacated();
}

void ShellConnection::handlePointerInside(const QDBusMessage& message) {
    const auto report = ShellMessages::pointerInside(message);
    if (report && onPointerInside) {
        onPointerInside(*report);
    }
}

void ShellConnection::handleMonitorsChanged() {
    if (onMonitorsChanged) {
        onMonitorsChanged();
    }
}

} // namespace quillmere::gnome
