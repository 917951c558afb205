/*
 * Keeps a flat list of menu items, answers layout, property and event queries about it by id, and
 * marshals the menu types for D-Bus. Id 0 is the root and an item's id is its index plus one, so
 * after a change the same id may mean another item. Each reading operator must take the fields in
 * the order its writing partner puts them.
 */
#include "DBusMenuRows.h"

namespace quillmere {

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayout& layout) {
    argument.beginStructure();
    argument << layout.id << layout.properties;
    // Children travel as variants because a D-Bus signature cannot describe a type that contains
    // itself. Naming the element type gives even an empty array its signature.
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuLayout& child : layout.children) {
        argument << QDBusVariant(QVariant::fromValue(child));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayout& layout) {
    argument.beginStructure();
    argument >> layout.id >> layout.properties;
    // Without this, reading into a used layout would append to its old children.
    layout.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // The cast comes back to this operator for the child, down to a layout without children.
        layout.children.push_back(qdbus_cast<DBusMenuLayout>(child.variant()));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemProperties& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event) {
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event) {
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

namespace {

// No names means every property; a name that is not there is left out without an error.
QVariantMap only(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty()) {
        return properties;
    }
    QVariantMap chosen;
    for (const QString& name : names) {
        if (const auto found = properties.find(name); found != properties.end()) {
            chosen.insert(name, *found);
        }
    }
    return chosen;
}

const QVariantMap rootProperties{{QStringLiteral("children-display"), QStringLiteral("submenu")}};

} // namespace

bool DBusMenuRows::set(std::vector<QVariantMap> items) {
    // An equal list keeps the revision, and false tells the caller that nothing changed.
    if (items == items_) {
        return false;
    }
    items_ = std::move(items);
    ++revision_;
    return true;
}

DBusMenuLayout DBusMenuRows::layout(int parentId, int depth, const QStringList& names) const {
    // Items have no children, so depth does not matter here. An unknown id yields empty
    // properties, not a failure.
    if (parentId > 0) {
        const auto found = properties(parentId, names);
        return {parentId, found.value_or(QVariantMap()), {}};
    }
    DBusMenuLayout root{0, only(rootProperties, names), {}};
    // There is one level below the root, so any depth but 0, negative ones included, gives all
    // items.
    if (depth != 0) {
        for (std::size_t index = 0; index < items_.size(); ++index) {
            root.children.push_back({static_cast<int>(index) + 1, only(items_[index], names), {}});
        }
    }
    return root;
}

std::optional<QVariantMap> DBusMenuRows::properties(int id, const QStringList& names) const {
    if (id == 0) {
        return only(rootProperties, names);
    }
    // An id equal to the size is valid: with three items, id 3 is index 2 and id 4 is unknown.
    if (id < 0 || static_cast<std::size_t>(id) > items_.size()) {
        return std::nullopt;
    }
    return only(items_[static_cast<std::size_t>(id) - 1], names);
}

// With three items, "clicked" on id 2 gives index 1. Another event on id 2, or any event on the
// root, gives a known target without an index, and id 4 gives the default result.
DBusMenuRows::EventTarget DBusMenuRows::eventTarget(int id, const QString& eventId) const {
    if (id < 0 || static_cast<std::size_t>(id) > items_.size()) {
        return {};
    }
    if (id > 0 && eventId == QLatin1String("clicked")) {
        return {true, static_cast<std::size_t>(id) - 1};
    }
    return {true, std::nullopt};
}

} // namespace quillmere
