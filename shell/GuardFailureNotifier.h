#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/Subscription.h"
#include "state/QuillmereModel.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QDBusConnection;

namespace quillmere {

// Tells the user by one desktop notification when the guard fails while a
// mode is on: it could not start, or stopped by itself. One notification per
// failure; a later one replaces it on the screen.
class GuardFailureNotifier final {
public:
    // Shows summary and body; replaces the notification shown before, if any.
    using Send = std::function<void(const QString& summary, const QString& body)>;

    // The model must outlive the notifier.
    GuardFailureNotifier(QuillmereModel& model, platform::TrustGrant grant, Send send);
    ~GuardFailureNotifier();
    GuardFailureNotifier(const GuardFailureNotifier&) = delete;
    GuardFailureNotifier& operator=(const GuardFailureNotifier&) = delete;

    // Through org.freedesktop.Notifications on the bus, where a notification
    // server runs; without one the call comes back with an error, which is dropped.
    static Send desktopNotifications(QDBusConnection bus);

private:
    void noteChange();

    QuillmereModel& model_;
    platform::TrustGrant grant_;
    Send send_;
    std::optional<GuardEventKind> shown_;
    std::unique_ptr<platform::Subscription> subscription_;
};

} // namespace quillmere
