#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace quillmere {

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

// The items of a com.canonical.dbusmenu menu and what a host's ids, depths,
// property names and events reach in them; nothing here runs a row. Row n is
// item n + 1; the root is item 0.
class DBusMenuRows final {
public:
    explicit DBusMenuRows(std::vector<QVariantMap> items = {}) : items_(std::move(items)) {}

    uint revision() const { return revision_; }
    // New rows; true when they differ, and the revision then moves on.
    bool set(std::vector<QVariantMap> items);

    // The items from parentId down, depth levels deep (-1: all), with the
    // named properties (none named: all of them).
    DBusMenuLayout layout(int parentId, int depth, const QStringList& names) const;
    std::optional<QVariantMap> properties(int id, const QStringList& names) const;

    // What a host's event on an item does: nothing for an item that is not
    // there; else the row it runs, if it runs one.
    struct EventTarget {
        bool known = false;
        std::optional<std::size_t> row;
    };
    EventTarget eventTarget(int id, const QString& eventId) const;

private:
    std::vector<QVariantMap> items_;
    uint revision_ = 1;
};

} // namespace quillmere

Q_DECLARE_METATYPE(quillmere::DBusMenuLayout)
Q_DECLARE_METATYPE(quillmere::DBusMenuItemProperties)
Q_DECLARE_METATYPE(quillmere::DBusMenuEvent)
