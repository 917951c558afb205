/*
 * Keeps a local copy of what the KWin plugin last said over D-Bus and delivers the zones this
 * process wants held. Signals from the plugin, or a new owner of KWin's bus name, lead to probe(),
 * which asks without waiting; the accept methods store each answer and emit changed() when it
 * differs. setZones records the wanted zones even while the plugin is away, and acceptVersion
 * sends them once it answers. Replies and signals arrive through the Qt event loop, so apart from
 * readNow() and pointerOutput() nothing is learnt until that loop runs.
 */
#include "KWinPlugin.h"

#include "KWinMessages.h"
#include "kwin-contract/KWinContract.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

namespace quillmere::kde {
namespace {

const QString kwinService = QStringLiteral("org.kde.KWin");
// KWin answers from its own loop at once: a quarter second is ample.
constexpr int pointerTimeoutMs = 250;

QDBusMessage pluginCall(const char* method) {
    return QDBusMessage::createMethodCall(kwinService, QLatin1String(kwin::contract::objectPath),
                                          QLatin1String(kwin::contract::interfaceName),
                                          QLatin1String(method));
}

QDBusMessage pluginsCall(const char* method) {
    return QDBusMessage::createMethodCall(kwinService, QStringLiteral("/Plugins"),
                                          QStringLiteral("org.kde.KWin.Plugins"),
                                          QLatin1String(method));
}

} // namespace

KWinPlugin::KWinPlugin(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(bus),
      kwinWatcher_(kwinService, bus, QDBusServiceWatcher::WatchForOwnerChange) {
    const QString path = QLatin1String(kwin::contract::objectPath);
    const QString interface = QLatin1String(kwin::contract::interfaceName);
    // SLOT() names are matched at run time: renaming a slot or changing its parameters without
    // changing these lines still compiles, but the signal is then no longer heard.
    bus_.connect(kwinService, path, interface, QStringLiteral("Pushed"), this,
                 SLOT(handlePushed(QDBusMessage)));
    bus_.connect(kwinService, path, interface, QStringLiteral("OutputsChanged"), this,
                 SLOT(probe()));
    bus_.connect(kwinService, path, interface, QStringLiteral("Started"), this, SLOT(probe()));
    bus_.connect(kwinService, path, interface, QStringLiteral("Stopped"), this,
                 SLOT(handleStopped()));
    bus_.connect(kwinService, path, interface, QStringLiteral("Vacated"), this,
                 SLOT(handleVacated()));
    // The plugin's own signals cannot tell that KWin itself has gone or been replaced; the bus
    // does.
    connect(&kwinWatcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, &KWinPlugin::probe);
}

KWinPlugin::~KWinPlugin() = default;

QDBusMessage KWinPlugin::availableCall() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kwinService, QStringLiteral("/Plugins"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << QStringLiteral("org.kde.KWin.Plugins") << QStringLiteral("AvailablePlugins");
    return call;
}

// Each accept step may emit changed() by itself, so a listener can see the new version while
// outputs() still holds the old list.
void KWinPlugin::readNow() {
    acceptVersion(bus_.call(pluginCall("GetVersion")));
    acceptOutputs(bus_.call(pluginCall("GetOutputs")));
    acceptAvailable(bus_.call(availableCall()));
}

void KWinPlugin::probe() {
    // A newer probe outdates the older ones: with probes 4 and 5 both under way, an answer to 4 is
    // dropped even if it comes in last, so an old state cannot overwrite a newer one.
    const unsigned generation = ++generation_;
    const std::weak_ptr<bool> alive = lifetime_;
    const auto ask = [this, alive, generation](const QDBusMessage& call,
                                               void (KWinPlugin::*accept)(const QDBusMessage&)) {
        auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(pending, &QDBusPendingCallWatcher::finished, this,
                [this, alive, generation, accept](QDBusPendingCallWatcher* answer) {
                    // Deleted later, as this runs inside the watcher's own signal.
                    answer->deleteLater();
                    // The watchers are children of this object and so outlive its members during
                    // destruction. lifetime_ is gone by then and lock() fails, which is why it is
                    // tested before generation_ is read.
                    if (alive.lock() && generation == generation_) {
                        (this->*accept)(answer->reply());
                    }
                });
    };
    ask(pluginCall("GetVersion"), &KWinPlugin::acceptVersion);
    ask(pluginCall("GetOutputs"), &KWinPlugin::acceptOutputs);
    ask(availableCall(), &KWinPlugin::acceptAvailable);
}

void KWinPlugin::acceptVersion(const QDBusMessage& reply) {
    const bool was = answers_;
    const bool kwinWas = kwinAnswers_;
    answers_ = KWinMessages::speaksOurProtocol(reply);
    // Errors other than ServiceUnknown still count as KWin being there: a missing plugin object,
    // for instance, gives an error while KWin runs.
    kwinAnswers_ = reply.type() == QDBusMessage::ReplyMessage ||
                   reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown");
    if (!answers_) {
        accepted_ = false;
    } else if (!was || !accepted_) {
        // A plugin that (re)started holds nothing of ours.
        sendZones();
    }
    // Emitted once, after both fields are set, because listeners read them back from within the
    // signal.
    if (answers_ != was || kwinAnswers_ != kwinWas) {
        Q_EMIT changed();
    }
}

// A reply that cannot be read leaves the last list in place, so the displays do not vanish while
// the plugin is away.
void KWinPlugin::acceptOutputs(const QDBusMessage& reply) {
    if (auto read = KWinMessages::outputs(reply); read && *read != outputs_) {
        outputs_ = std::move(*read);
        Q_EMIT changed();
    }
}

// Unlike the outputs, a failed reply counts here: it reads as an empty list and clears installed_.
void KWinPlugin::acceptAvailable(const QDBusMessage& reply) {
    const bool found =
        KWinMessages::availablePlugins(reply).contains(QLatin1String(kwin::contract::pluginId));
    if (found != installed_) {
        installed_ = found;
        Q_EMIT changed();
    }
}

void KWinPlugin::handleVacated() {
    // Zones another program held on to may be taken now.
    if (answers_ && !accepted_ && !zones_.empty()) {
        sendZones();
    }
}

// zones_ and unlock_ are kept, so that acceptVersion can send them again when the plugin returns.
// The outputs stay as last read.
void KWinPlugin::handleStopped() {
    answers_ = false;
    accepted_ = false;
    Q_EMIT changed();
}

void KWinPlugin::setZones(std::vector<std::int32_t> zones, unsigned unlock) {
    // Callers may repeat themselves freely: the same zones and key cost no call once accepted. If
    // they were refused or are still unanswered, they are sent again.
    if (zones == zones_ && unlock == unlock_ && accepted_) {
        return;
    }
    zones_ = std::move(zones);
    unlock_ = unlock;
    // Stays false until the plugin's reply to these zones arrives.
    accepted_ = false;
    if (answers_) {
        sendZones();
    }
}

void KWinPlugin::sendZones() {
    QDBusMessage call = pluginCall("SetZones");
    // The list goes as one array argument; QList<int> does not turn into a QVariant by itself.
    call << QVariant::fromValue(QList<int>(zones_.begin(), zones_.end())) << uint(unlock_);
    const std::weak_ptr<bool> alive = lifetime_;
    // Compared with zones_ when the answer comes: if B was set while A was under way, the answer
    // to A says nothing about B and is ignored.
    const std::vector<std::int32_t> sent = zones_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, alive, sent](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                if (!alive.lock() || sent != zones_) {
                    return;
                }
                // A refusal leaves this false, which lets handleVacated and the next acceptVersion
                // try again.
                accepted_ = !answer->isError();
                if (answer->isError()) {
                    std::fprintf(stderr, "Quillmere: the KWin plugin refused the zones: %s\n",
                                 qPrintable(answer->error().message()));
                }
            });
}

void KWinPlugin::release(std::uint32_t push) {
    QDBusMessage call = pluginCall("Release");
    call << uint(push);
    bus_.asyncCall(call);
}

// Works in two independent steps: a detached writer sets the plugin's key in kwinrc for later
// sessions, and LoadPlugin loads it into the running KWin. Without kwriteconfig6 the first step is
// skipped and the plugin is loaded for this session only.
void KWinPlugin::turnOn(std::function<void(bool)> done) {
    // For every later session too, as System Settings' own switches do.
    const QString writer = QStandardPaths::findExecutable(QStringLiteral("kwriteconfig6"));
    if (!writer.isEmpty()) {
        QProcess::startDetached(
            writer, {QStringLiteral("--file"), QStringLiteral("kwinrc"), QStringLiteral("--group"),
                     QStringLiteral("Plugins"), QStringLiteral("--key"),
                     QLatin1String(kwin::contract::pluginId) + QStringLiteral("Enabled"),
                     QStringLiteral("--type"), QStringLiteral("bool"), QStringLiteral("true")});
    }
    QDBusMessage call = pluginsCall("LoadPlugin");
    call << QLatin1String(kwin::contract::pluginId);
    const std::weak_ptr<bool> alive = lifetime_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, alive, done = std::move(done)](QDBusPendingCallWatcher* answer) {
                answer->deleteLater();
                const QDBusMessage reply = answer->reply();
                // An error or a reply without arguments counts as not loaded; the list must be
                // known to hold something before constFirst().
                const bool loaded = reply.type() == QDBusMessage::ReplyMessage &&
                                    !reply.arguments().isEmpty() &&
                                    reply.arguments().constFirst().toBool();
                // probe() only sends its questions, so answers() may still give the old value when
                // done runs.
                if (alive.lock()) {
                    probe();
                }
                done(loaded);
            });
}

std::optional<int> KWinPlugin::pointerOutput() const {
    // Spares the caller the wait of up to 250 ms when no answer can be expected.
    if (!answers_) {
        return std::nullopt;
    }
    return KWinMessages::pointerOutput(
        bus_.call(pluginCall("GetPointerOutput"), QDBus::Block, pointerTimeoutMs));
}

void KWinPlugin::handlePushed(const QDBusMessage& signal) {
    const auto push = KWinMessages::pushed(signal);
    // onPushed is empty while no one listens, and calling an empty std::function throws.
    if (push && onPushed) {
        onPushed(push->push, push->x, push->y, push->modifiers);
    }
}

} // namespace quillmere::kde
