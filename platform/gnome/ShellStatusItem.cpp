/*
 * Decides when the extension should show a top-bar button and sends only the calls that change
 * something. Changes of the tray host, the extension's availability, another holder letting go and
 * setGuarding each adjust a few flags and then run update(), which compares them with what was
 * last sent. A show request is counted as successful when sent and taken back if the answer says
 * another program holds the place.
 */
#include "ShellStatusItem.h"

#include "ShellConnection.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>

namespace quillmere::gnome {
namespace {

const QString trayWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
// Once, at start.
constexpr int startTimeoutMs = 1000;

} // namespace

ShellStatusItem::ShellStatusItem(ShellConnection& connection, QDBusConnection bus, QObject* parent)
    : QObject(parent), connection_(connection), bus_(std::move(bus)),
      watcher_(new QDBusServiceWatcher(trayWatcher, bus_, QDBusServiceWatcher::WatchForOwnerChange,
                                       this)) {
    // The connection has one such callback, and this one captures the item, so the destructor
    // clears it. The connection must outlive the item.
    connection_.onStatusItemActivated = [this](int x, int y, int width, int height) {
        if (onActivated) {
            onActivated(QRect(x, y, width, height));
        }
    };
    // Any change of owner, including the watcher leaving, asks again; with no watcher the query
    // fails and counts as no host.
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this] { askForTrayHost(); });
    hostPresent_ = hostRegistered(bus_.call(hostQuery(), QDBus::Block, startTimeoutMs));
    // A returning or new extension shows no button of this process's yet.
    connect(&connection_, &ShellConnection::availabilityChanged, this, [this] {
        sentGuarding_.reset();
        shown_ = false;
        heldByAnother_ = false;
        update();
    });
    connect(&connection_, &ShellConnection::vacated, this, [this] {
        // Only a refused request is repeated here; otherwise the button is already in the state
        // last sent.
        if (heldByAnother_) {
            heldByAnother_ = false;
            update();
        }
    });
}

ShellStatusItem::~ShellStatusItem() {
    connection_.onStatusItemActivated = nullptr;
}

void ShellStatusItem::setGuarding(bool guarding) {
    guarding_ = guarding;
    update();
}

QDBusMessage ShellStatusItem::hostQuery() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        trayWatcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call.setArguments({trayWatcher, QStringLiteral("IsStatusNotifierHostRegistered")});
    call.setAutoStartService(false);
    return call;
}

bool ShellStatusItem::hostRegistered(const QDBusMessage& reply) {
    // Properties.Get wraps its result in a variant, hence the extra unwrapping. An error reply
    // reads as no host.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments()[0].value<QDBusVariant>().variant().toBool();
}

// Without waiting: the watcher may be slow to answer while it starts.
void ShellStatusItem::askForTrayHost() {
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(hostQuery()), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                hostPresent_ = hostRegistered(finished->reply());
                update();
            });
}

void ShellStatusItem::update() {
    // Nothing is sent until setGuarding has given a first state.
    if (!guarding_) {
        return;
    }
    if (hostPresent_) {
        if (shown_) {
            connection_.hideStatusItem();
            shown_ = false;
            // Forgetting the sent state makes the button come back once the host goes, even if
            // guarding has not changed.
            sentGuarding_.reset();
        }
        return;
    }
    // Calling setGuarding(true) twice sends one request, as the second finds sentGuarding_ already
    // equal.
    if (!connection_.answers() || heldByAnother_ || sentGuarding_ == guarding_) {
        return;
    }
    // The connection keeps this callback until the answer comes, which may be after the item is
    // gone, so it holds a QPointer. It runs from the event loop, hence after the two assignments
    // below.
    connection_.showStatusItem(*guarding_, [self = QPointer(this)](bool heldByAnother) {
        // Another program's button stands there: asked again once it goes.
        if (self && heldByAnother) {
            self->heldByAnother_ = true;
            self->sentGuarding_.reset();
            self->shown_ = false;
        }
    });
    sentGuarding_ = guarding_;
    shown_ = true;
}

} // namespace quillmere::gnome
