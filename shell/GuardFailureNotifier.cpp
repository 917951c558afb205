/*
 * Watches the model's guard failure and passes each new one, as text in the model's current
 * language, to the send function given at construction. The last failure seen is kept to tell a
 * change from a repeat. The D-Bus sender works asynchronously and keeps the notification's id
 * between calls.
 */
#include "GuardFailureNotifier.h"

#include "GuardEventText.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#include <memory>

namespace quillmere {

GuardFailureNotifier::GuardFailureNotifier(QuillmereModel& model, platform::TrustGrant grant,
                                           Send send)
    : model_(model), grant_(grant), send_(std::move(send)) {
    // The callback uses this object's members. The subscription is declared last in the class, so
    // it is destroyed before them.
    subscription_ = model_.observe([this](ModelField field) {
        if (field == ModelField::guardFailure) {
            noteChange();
        }
    });
}

GuardFailureNotifier::~GuardFailureNotifier() = default;

void GuardFailureNotifier::noteChange() {
    const std::optional<GuardEventKind> failure = model_.guardFailure();
    // The same failure again (a refused tap tried at each display change) is not news.
    if (failure == shown_) {
        return;
    }
    // Stored before the early return, so that a cleared failure is remembered too: untrusted,
    // none, untrusted sends two notifications.
    shown_ = failure;
    if (!failure || !send_) {
        return;
    }
    const ContentViewText::Localize localize = [this](std::string_view english,
                                                      std::string_view chinese) {
        return model_.localized(english, chinese);
    };
    send_(QStringLiteral("Quillmere"),
          QString::fromStdString(guardFailureText(*failure, grant_, localize)));
}

GuardFailureNotifier::Send GuardFailureNotifier::desktopNotifications(QDBusConnection bus) {
    // The id of the notification on screen, so that the next replaces it.
    auto shownId = std::make_shared<uint>(0);
    return [bus, shownId](const QString& summary, const QString& body) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        // The C++ types decide the D-Bus signature, so the id must stay a uint and the last
        // argument an int.
        call.setArguments(
            {QStringLiteral("Quillmere"), *shownId, QStringLiteral("quillmere"), summary, body,
             QStringList(),
             QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("quillmere")}}, -1});
        // The call does not block. The watcher has no parent, so the handler deletes it once the
        // reply or error is in.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [shownId](QDBusPendingCallWatcher* finished) {
                             const QDBusPendingReply<uint> reply = *finished;
                             if (reply.isValid()) {
                                 *shownId = reply.value();
                             }
                             finished->deleteLater();
                         });
    };
}

} // namespace quillmere
