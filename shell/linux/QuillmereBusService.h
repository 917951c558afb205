#pragma once

#include "QuillmereRemoteControl.h"
#include "platform/Subscription.h"
#include "state/QuillmereModel.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QVariantMap>
#include <memory>

namespace quillmere {

// A display as the service's Displays property carries it: (ussbbb).
struct BusDisplay {
    uint number = 0;
    QString id;
    QString name;
    bool isMain = false;
    bool isSelected = false;
    bool isBlocked = false;

    friend bool operator==(const BusDisplay&, const BusDisplay&) = default;
};

// The pinned display as PinnedDisplay carries it: (ssb).
struct BusPinnedDisplay {
    QString id;
    QString name;
    bool isConnected = false;

    friend bool operator==(const BusPinnedDisplay&, const BusPinnedDisplay&) = default;
};

QDBusArgument& operator<<(QDBusArgument& argument, const BusDisplay& display);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusDisplay& display);
QDBusArgument& operator<<(QDBusArgument& argument, const BusPinnedDisplay& display);
const QDBusArgument& operator>>(const QDBusArgument& argument, BusPinnedDisplay& display);

// The running instance on the session bus (QuillmereServiceContract.h names
// it): the remote control's commands as methods, its report as read-only
// properties, and PropertiesChanged whenever the report changes. Every call
// is read whole and checked before anything is done with it.
class QuillmereBusService final : public QDBusVirtualObject {
    Q_OBJECT

public:
    // The control and the model must outlive the service.
    QuillmereBusService(QDBusConnection bus, QuillmereRemoteControl& control, QuillmereModel& model,
                        QObject* parent = nullptr);
    ~QuillmereBusService() override;

    // Registers the object and takes the name; false (and nothing left
    // behind) when the bus is not there or the name is taken.
    bool start();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The properties as they stand, by name.
    QVariantMap properties() const;
    // Tells the bus about the properties that changed since it last heard;
    // soon after any change of the model, and at once after a method.
    void announceChanges();

private:
    bool handleProperties(const QDBusMessage& message, const QDBusConnection& connection);
    void scheduleAnnouncement();

    QDBusConnection bus_;
    QuillmereRemoteControl& control_;
    QuillmereModel& model_;
    std::unique_ptr<platform::Subscription> subscription_;
    QVariantMap announced_;
    bool registered_ = false;
    bool announcementPending_ = false;
};

} // namespace quillmere

Q_DECLARE_METATYPE(quillmere::BusDisplay)
Q_DECLARE_METATYPE(quillmere::BusPinnedDisplay)
