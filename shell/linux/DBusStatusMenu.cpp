/*
 * Serves a status menu over D-Bus as a com.canonical.dbusmenu object. The controller's rows are
 * turned into property maps and kept in a DBusMenuRows, from which the adaptor answers the host's
 * reads. When the controller reports changed rows, refresh compares the new maps with the kept
 * ones, and only a difference moves the revision on and tells the host. Events go the other way:
 * an item id is looked up as a row index and the controller activates that row. Ids are positions,
 * so the maps must stay in the order of the controller's entries.
 */
#include "DBusStatusMenu.h"

#include "StatusMenuController.h"

#include <QDBusAbstractAdaptor>
#include <QDBusMetaType>

namespace quillmere {

namespace {

// Builds the map a host reads for one row. Only what differs from a plain item is set, so a host
// takes the protocol's defaults for the rest.
QVariantMap rowProperties(const StatusMenuController::Row& row) {
    using Kind = StatusMenuController::RowKind;
    // A separator has neither label nor state, so it leaves before those are set.
    if (row.kind == Kind::separator) {
        return {{QStringLiteral("type"), QStringLiteral("separator")}};
    }
    // A header is sent as disabled whatever its isEnabled says, which keeps hosts from offering it
    // for a click.
    QVariantMap properties{{QStringLiteral("label"), DBusStatusMenu::label(row.title)},
                           {QStringLiteral("enabled"), row.kind != Kind::header && row.isEnabled}};
    // A toggle keeps its mark when off, as state 0, so that the host still draws a check box. The
    // kind is asked first: a toggle that is also selected gets the checkmark, not the radio mark.
    if (row.kind == Kind::toggle) {
        properties.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), row.isOn ? 1 : 0);
    } else if (row.isSelected) {
        // The chosen display, as one of a group.
        properties.insert(QStringLiteral("toggle-type"), QStringLiteral("radio"));
        properties.insert(QStringLiteral("toggle-state"), 1);
    }
    return properties;
}

// Gives one map per entry, separators and headers included. Leaving one out would shift the ids:
// with a header, a separator and a toggle, the toggle is item 3, and a click on it has to come
// back as row 2.
std::vector<QVariantMap> rowItems(const StatusMenuController& menu) {
    std::vector<QVariantMap> items;
    for (const auto& row : menu.entries()) {
        items.push_back(rowProperties(row));
    }
    return items;
}

// QtDBus exports the slots, properties and signal of this adaptor on behalf of its parent. The
// introspection text is written by hand, so a change to a slot's arguments has to be made there
// too.
class DBusMenuAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"com.canonical.dbusmenu\">"
                "<property name=\"Version\" type=\"u\" access=\"read\"/>"
                "<property name=\"TextDirection\" type=\"s\" access=\"read\"/>"
                "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconThemePath\" type=\"as\" access=\"read\"/>"
                "<method name=\"GetLayout\">"
                "<arg type=\"i\" name=\"parentId\" direction=\"in\"/>"
                "<arg type=\"i\" name=\"recursionDepth\" direction=\"in\"/>"
                "<arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>"
                "<arg type=\"u\" name=\"revision\" direction=\"out\"/>"
                "<arg type=\"(ia{sv}av)\" name=\"layout\" direction=\"out\"/>"
                "</method>"
                "<method name=\"GetGroupProperties\">"
                "<arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
                "<arg type=\"as\" name=\"propertyNames\" direction=\"in\"/>"
                "<arg type=\"a(ia{sv})\" name=\"properties\" direction=\"out\"/>"
                "</method>"
                "<method name=\"GetProperty\">"
                "<arg type=\"i\" name=\"id\" direction=\"in\"/>"
                "<arg type=\"s\" name=\"name\" direction=\"in\"/>"
                "<arg type=\"v\" name=\"value\" direction=\"out\"/>"
                "</method>"
                "<method name=\"Event\">"
                "<arg type=\"i\" name=\"id\" direction=\"in\"/>"
                "<arg type=\"s\" name=\"eventId\" direction=\"in\"/>"
                "<arg type=\"v\" name=\"data\" direction=\"in\"/>"
                "<arg type=\"u\" name=\"timestamp\" direction=\"in\"/>"
                "</method>"
                "<method name=\"EventGroup\">"
                "<arg type=\"a(isvu)\" name=\"events\" direction=\"in\"/>"
                "<arg type=\"ai\" name=\"idErrors\" direction=\"out\"/>"
                "</method>"
                "<method name=\"AboutToShow\">"
                "<arg type=\"i\" name=\"id\" direction=\"in\"/>"
                "<arg type=\"b\" name=\"needUpdate\" direction=\"out\"/>"
                "</method>"
                "<method name=\"AboutToShowGroup\">"
                "<arg type=\"ai\" name=\"ids\" direction=\"in\"/>"
                "<arg type=\"ai\" name=\"updatesNeeded\" direction=\"out\"/>"
                "<arg type=\"ai\" name=\"idErrors\" direction=\"out\"/>"
                "</method>"
                "<signal name=\"LayoutUpdated\">"
                "<arg type=\"u\" name=\"revision\"/>"
                "<arg type=\"i\" name=\"parent\"/>"
                "</signal>"
                "</interface>")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    // The menu is the parent, as QtDBus finds adaptors among the children of the exported object,
    // and so it also deletes this one. The menu's signal is passed straight on as the D-Bus
    // signal.
    explicit DBusMenuAdaptor(DBusStatusMenu* menu) : QDBusAbstractAdaptor(menu), menu_(*menu) {
        connect(menu, &DBusStatusMenu::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
    }

    static uint version() { return 3; }
    static QString textDirection() { return QStringLiteral("ltr"); }
    static QString status() { return QStringLiteral("normal"); }
    static QStringList iconThemePath() { return {}; }

public Q_SLOTS:
    // QtDBus sends the return value as the first out argument and non-const references after it,
    // which gives the revision and then the layout, as the introspection declares.
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   quillmere::DBusMenuLayout& layout) {
        layout = menu_.layout(parentId, recursionDepth, propertyNames);
        return menu_.revision();
    }

    // An id without an item is left out of the answer, so the result can be shorter than ids; each
    // entry carries its id for matching.
    QList<quillmere::DBusMenuItemProperties> GetGroupProperties(const QList<int>& ids,
                                                                const QStringList& propertyNames) {
        QList<DBusMenuItemProperties> items;
        for (const int id : ids) {
            if (auto properties = menu_.properties(id, propertyNames)) {
                items.append({id, std::move(*properties)});
            }
        }
        return items;
    }

    QDBusVariant GetProperty(int id, const QString& name) {
        const auto properties = menu_.properties(id, {name});
        return QDBusVariant(properties ? properties->value(name) : QVariant());
    }

    // The event's data and timestamp are not used. The method has no out argument, so an unknown
    // id is not reported here, unlike in EventGroup.
    void Event(int id, const QString& eventId, const QDBusVariant&, uint) {
        menu_.event(id, eventId);
    }

    // Handles the events in the order given and goes on past an unknown id, which is collected for
    // the answer.
    QList<int> EventGroup(const QList<quillmere::DBusMenuEvent>& events) {
        QList<int> missing;
        for (const DBusMenuEvent& event : events) {
            if (!menu_.event(event.id, event.eventId)) {
                missing.append(event.id);
            }
        }
        return missing;
    }

    // Only the root has rows under it. For another id the check stops before aboutToShow, so the
    // menu is not rebuilt.
    bool AboutToShow(int id) { return id == 0 && menu_.aboutToShow(); }

    // The menu is asked once, however many ids come with the root.
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
        idErrors.clear();
        return ids.contains(0) && menu_.aboutToShow() ? QList<int>{0} : QList<int>{};
    }

Q_SIGNALS:
    void LayoutUpdated(uint revision, int parent);

private:
    DBusStatusMenu& menu_;
};

} // namespace

// The rows are read here already, so a host that asks before the first change gets a full layout.
DBusStatusMenu::DBusStatusMenu(StatusMenuController& menu, QObject* parent)
    : QObject(parent), menu_(menu), rows_(rowItems(menu)) {
    // QtDBus can only marshal types registered with it, and a list needs its own registration
    // beside its element's. This comes before the adaptor, whose slots use these types.
    qDBusRegisterMetaType<DBusMenuLayout>();
    qDBusRegisterMetaType<DBusMenuItemProperties>();
    qDBusRegisterMetaType<QList<DBusMenuItemProperties>>();
    qDBusRegisterMetaType<DBusMenuEvent>();
    qDBusRegisterMetaType<QList<DBusMenuEvent>>();
    new DBusMenuAdaptor(this);
    connect(&menu_, &StatusMenuController::rowsChanged, this, &DBusStatusMenu::refresh);
}

// A host shows a doubled underscore as one: "my_screen" is sent as "my__screen" and reads as
// "my_screen" again.
QString DBusStatusMenu::label(const std::string& title) {
    return QString::fromStdString(title).replace(QLatin1Char('_'), QStringLiteral("__"));
}

void DBusStatusMenu::refresh() {
    // The menu rebuilds after every change and at every opening: only a new
    // layout makes the host read it again.
    if (rows_.set(rowItems(menu_))) {
        // Parent 0 is the root, so the host reads the whole menu again.
        Q_EMIT layoutUpdated(rows_.revision(), 0);
    }
}

// Rows rebuilt by menuWillOpen arrive through rowsChanged and refresh, which moves the revision if
// they differ. Comparing it before and after therefore tells a real change from a rebuild with the
// same rows.
bool DBusStatusMenu::aboutToShow() {
    const uint before = rows_.revision();
    menu_.menuWillOpen();
    return rows_.revision() != before;
}

// The target is a copy taken before the row runs, so the answer still holds if activating it
// rebuilds the rows. An item can be known and yet have no row to run; that is true as well.
bool DBusStatusMenu::event(int id, const QString& eventId) {
    const DBusMenuRows::EventTarget target = rows_.eventTarget(id, eventId);
    if (target.row) {
        menu_.activate(static_cast<int>(*target.row));
    }
    return target.known;
}

} // namespace quillmere

#include "DBusStatusMenu.moc"
