#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

class StatusMenuController;

// One row of a com.canonical.dbusmenu menu and, for the root, the rows under it.
struct DBusMenuLayout {
    int id = 0;
    QVariantMap properties;
    std::vector<DBusMenuLayout> children;
};

struct DBusMenuItemProperties {
    int id = 0;
    QVariantMap properties;
};

struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

// The status menu's rows as a com.canonical.dbusmenu menu, for the tray hosts
// that draw an item's menu themselves (GNOME's AppIndicator extension opens it
// on a click). Row n is item n + 1; the root is item 0.
class DBusStatusMenu final : public QObject {
    Q_OBJECT
public:
    // The menu must outlive this object.
    explicit DBusStatusMenu(StatusMenuController& menu, QObject* parent = nullptr);

    uint revision() const { return revision_; }

    // The items from parentId down, depth levels deep (-1: all), with the
    // named properties (none named: all of them).
    DBusMenuLayout layout(int parentId, int depth, const QStringList& names) const;
    std::optional<QVariantMap> properties(int id, const QStringList& names) const;
    // Refreshes the rows before the host shows them; true when they changed.
    bool aboutToShow();
    // Runs a clicked row; false for an item that is not there.
    bool event(int id, const QString& eventId);

    // The label a host shows for a title: underscores mark mnemonics there.
    static QString label(const std::string& title);

Q_SIGNALS:
    void layoutUpdated(uint revision, int parent);

private:
    void refresh();

    StatusMenuController& menu_;
    std::vector<QVariantMap> items_;
    uint revision_ = 1;
};

} // namespace quillmere

Q_DECLARE_METATYPE(quillmere::DBusMenuLayout)
Q_DECLARE_METATYPE(quillmere::DBusMenuItemProperties)
Q_DECLARE_METATYPE(quillmere::DBusMenuEvent)
