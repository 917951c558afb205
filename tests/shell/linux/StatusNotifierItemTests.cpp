// The StatusNotifierItem and its menu as a tray host sees them, on a private
// session bus (dbus-run-session), with a fake watcher on a connection of its own.

#include "DBusStatusMenu.h"
#include "QmlWindowFactory.h"
#include "QuillmereModelBridge.h"
#include "QuillmereWindowController.h"
#include "ShellTestSupport.h"
#include "StatusMenuController.h"
#include "StatusNotifierItem.h"
#include "platform/qt/QuillmereTheme.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

namespace quillmere::test {

namespace {

// Used both to claim the bus name and to release it. FakeWatcher repeats the text in its class
// info, which needs a literal, so the two must stay equal.
const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");

// The watcher's side of the protocol, as a host's panel runs it.
class FakeWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
    explicit FakeWatcher(bool host) : host_(host) {}
    bool hostRegistered() const { return host_; }
    // The property changes before the signal goes out, so an item that reads it back on the signal
    // sees the new value.
    void setHost(bool host) {
        host_ = host;
        if (host) {
            Q_EMIT StatusNotifierHostRegistered();
        } else {
            Q_EMIT StatusNotifierHostUnregistered();
        }
    }
    // Registrations are appended without removing duplicates, so the list also tells how often an
    // item announced itself.
    QStringList items;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) { items.append(service); }

Q_SIGNALS:
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    bool host_;
};

// Counts a signal that arrives over the bus.
class SignalCounter final : public QObject {
    Q_OBJECT
public:
    // Raised by the slots while the event loop runs, so tests wait for a value instead of reading
    // it straight after the change.
    int count = 0;
    QVariantList last;
public Q_SLOTS:
    void count0() { ++count; }
    // Keeps the arguments of the latest signal only: index 0 is the revision, index 1 the parent
    // row.
    void layout(uint revision, int parent) {
        ++count;
        last = {revision, parent};
    }
};

// Holds both ends of the protocol in one process: the item on the default session bus connection,
// the host and its watcher on a second one, so calls between them really cross the bus. Members
// are built in the order they are declared, and the bridge, the windows and the menu each take
// earlier ones, so that order matters.
struct ItemFixture : ModelFixture {
    explicit ItemFixture(bool withHost = true,
                         std::vector<platform::ScreenDescription> screens = twoScreens())
        : ModelFixture(std::move(screens)), bridge(*model, fake.trust),
          windows(factory, &bridge, &theme), menu(*model, windows, nullptr, nullptr),
          host(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                             QStringLiteral("host-%1").arg(++connections))),
          watcher(withHost) {
        // Displays, then rows, then the watcher, then the item: when the item is constructed the
        // menu has been rebuilt and the watcher's name is already owned.
        model->refreshDisplays();
        menu.rebuild();
        startWatcher();
        item = std::make_unique<StatusNotifierItem>(QDBusConnection::sessionBus(), menu);
        // The callbacks can only be set once the item exists, yet the tests expect its first
        // answer here. The item must therefore report from the event loop, not from inside its
        // constructor.
        item->onHostChanged = [this](bool present) { hostAnswers.append(present); };
        item->onActivated = [this](const QPoint& point) { activations.append(point); };
    }
    // The item goes first, while the menu it was given and the watcher still exist. Disconnecting
    // only drops Qt's entry for the connection's name; the host member holds its own reference
    // until it is destroyed.
    ~ItemFixture() {
        item.reset();
        host.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        host.unregisterService(watcherName);
        QDBusConnection::disconnectFromBus(host.name());
    }

    // The object is registered before the name, so whoever reacts to the name appearing already
    // finds something to call. A failed check returns from this function only, and the constructor
    // goes on.
    void startWatcher() {
        QVERIFY(host.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                    QDBusConnection::ExportAllContents));
        QVERIFY(host.registerService(watcherName));
    }

    // The host's call, answered while the loop runs the item's side.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(item->serviceName(), path, interface, method);
        message.setArguments(arguments);
        // The item lives on this same thread, so a blocking call would stop the very loop that has
        // to deliver the message to it.
        QDBusPendingCall pending = host.asyncCall(message);
        // QTRY_VERIFY contains a plain return, which does not fit a function that returns a
        // message; the lambda gives it a void one. After a timeout only the lambda ends, and the
        // reply is still asked for.
        [&pending] { QTRY_VERIFY(pending.isFinished()); }();
        return pending.reply();
    }
    // Get answers with a D-Bus variant, which Qt wraps in QDBusVariant, hence the second
    // unwrapping. If the reply has no argument the result is an invalid QVariant, so a comparison
    // fails instead of crashing.
    QVariant property(const QString& name) {
        const QDBusMessage reply = call(QString::fromLatin1(StatusNotifierItem::objectPath),
                                        QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {itemInterface, name});
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Asks from the root (0), at unlimited depth (-1), for all properties (empty list). The reply
    // carries the revision first, so the tree is argument 1.
    DBusMenuLayout layout() {
        const QDBusMessage reply =
            call(QString::fromLatin1(StatusNotifierItem::menuPath), menuInterface,
                 QStringLiteral("GetLayout"), {0, -1, QStringList()});
        return qdbus_cast<DBusMenuLayout>(reply.arguments().value(1));
    }
    // The data is wrapped in QDBusVariant to be sent as a variant, and 0u keeps the timestamp
    // unsigned, as the method's signature wants. It returns after the reply, so callers can check
    // what the click did at once.
    void menuEvent(int id, const QString& event) {
        call(QString::fromLatin1(StatusNotifierItem::menuPath), menuInterface,
             QStringLiteral("Event"), {id, event, QVariant::fromValue(QDBusVariant(0)), 0u});
    }

    // connectToBus hands back the existing connection when a name is already in use; counting up
    // gives each fixture a fresh one.
    static inline int connections = 0;
    QuillmereTheme theme;
    QmlWindowFactory factory;
    QuillmereModelBridge bridge;
    QuillmereWindowController windows;
    StatusMenuController menu;
    QDBusConnection host;
    FakeWatcher watcher;
    // A pointer, so that the item can be built after the watcher is up and destroyed before it is
    // taken down.
    std::unique_ptr<StatusNotifierItem> item;
    // The whole history in order, so a repeated or missing answer fails the comparison as well as
    // a wrong one.
    QList<bool> hostAnswers;
    QList<QPoint> activations;
};

// A row without a label, such as a separator, gives an empty string, so searches by label can run
// over all rows.
QString rowLabel(const DBusMenuLayout& row) {
    return row.properties.value(QStringLiteral("label")).toString();
}

} // namespace

class StatusNotifierItemTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the other slots and runs none of them if it fails, so a missing
    // bus gives one clear message instead of a timeout in each test.
    void initTestCase() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run it through dbus-run-session");
    }

    // Registered under its own name, Quillmere's, with what hosts read.
    void theItemRegistersAndDescribesItself() {
        ItemFixture f;
        // Both the answer and the registration arrive through the event loop, so the wait comes
        // before the watcher's list is read.
        QTRY_COMPARE(f.hostAnswers, QList<bool>{true});
        QCOMPARE(f.watcher.items, QStringList{f.item->serviceName()});
        // The bus itself is asked who owns the name. The item runs inside the test, so the owner
        // is this process.
        QCOMPARE(f.host.interface()->servicePid(f.item->serviceName()).value(),
                 uint(QCoreApplication::applicationPid()));
        QCOMPARE(f.property(QStringLiteral("Id")).toString(), "quillmere");
        QCOMPARE(f.property(QStringLiteral("Category")).toString(), "ApplicationStatus");
        QCOMPARE(f.property(QStringLiteral("Status")).toString(), "Active");
        QCOMPARE(f.property(QStringLiteral("Title")).toString(), "Quillmere");
        // A click activates the item; the menu is there for the hosts that draw it.
        QCOMPARE(f.property(QStringLiteral("ItemIsMenu")).toBool(), false);
        QCOMPARE(f.property(QStringLiteral("Menu")).value<QDBusObjectPath>().path(), "/MenuBar");
        // Activate's presence tells AppIndicator the item can be activated.
        const QDBusMessage introspection = f.call(
            QString::fromLatin1(StatusNotifierItem::objectPath),
            QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        QVERIFY(introspection.arguments().value(0).toString().contains(
            QStringLiteral("<method name=\"Activate\">")));
    }

    // The icon and the tooltip as set, each change signalled once.
    void iconAndToolTipFollowWithSignals() {
        ItemFixture f;
        SignalCounter icons;
        SignalCounter tips;
        const QString path = QString::fromLatin1(StatusNotifierItem::objectPath);
        // Subscribed through the host's connection and before the first change, so the counters
        // see what a real host would receive.
        QVERIFY(f.host.connect(f.item->serviceName(), path, itemInterface,
                               QStringLiteral("NewIcon"), &icons, SLOT(count0())));
        QVERIFY(f.host.connect(f.item->serviceName(), path, itemInterface,
                               QStringLiteral("NewToolTip"), &tips, SLOT(count0())));
        QImage red(2, 1, QImage::Format_ARGB32);
        red.setPixel(0, 0, qRgba(255, 0, 0, 255));
        red.setPixel(1, 0, qRgba(0, 0, 255, 128));
        f.item->setIcon(QStringLiteral("quillmere-locked-symbolic"),
                        {StatusNotifierPixmap::fromImage(red)});
        // Same name and same pixels as before: this must not send a second NewIcon, so the count
        // expected below stays at one.
        f.item->setIcon(QStringLiteral("quillmere-locked-symbolic"),
                        {StatusNotifierPixmap::fromImage(red)});
        f.item->setToolTip(QStringLiteral("Dock pinned to Left Monitor"));
        QTRY_COMPARE(icons.count, 1);
        QTRY_COMPARE(tips.count, 1);
        QCOMPARE(f.property(QStringLiteral("IconName")).toString(), "quillmere-locked-symbolic");
        // Structured values arrive as a QDBusArgument still in wire form; qdbus_cast reads them
        // into the item's own types.
        const auto pixmaps = qdbus_cast<QList<StatusNotifierPixmap>>(
            f.property(QStringLiteral("IconPixmap")).value<QDBusArgument>());
        QCOMPARE(pixmaps.size(), 1);
        QCOMPARE(pixmaps[0].width, 2);
        QCOMPARE(pixmaps[0].height, 1);
        // ARGB, most significant byte first.
        QCOMPARE(pixmaps[0].bytes, QByteArray::fromHex("ffff0000800000ff"));
        const auto tip = qdbus_cast<StatusNotifierToolTip>(
            f.property(QStringLiteral("ToolTip")).value<QDBusArgument>());
        QCOMPARE(tip.title, "Dock pinned to Left Monitor");
    }

    // Activate, ContextMenu and SecondaryActivate give the host's point.
    void activationGivesTheHostsPoint() {
        ItemFixture f;
        const QString path = QString::fromLatin1(StatusNotifierItem::objectPath);
        // Three different points, so a swapped coordinate, a lost call or a wrong order shows up
        // in the final comparison.
        const QList<QPoint> points{{1830, 13}, {40, 1060}, {2900, 20}};
        int index = 0;
        for (const char* method : {"Activate", "ContextMenu", "SecondaryActivate"}) {
            const QPoint point = points[index++];
            f.call(path, itemInterface, QLatin1String(method), {point.x(), point.y()});
        }
        // All three methods end in the same onActivated callback. No wait is needed, as each call
        // returned only after the item's reply.
        QCOMPARE(f.activations, points);
    }

    // No host at first, then one registers, then the watcher goes and comes back.
    void theItemFollowsTheHostAndTheWatcher() {
        ItemFixture f(false);
        QTRY_COMPARE(f.hostAnswers, QList<bool>{false});
        f.watcher.setHost(true);
        QTRY_COMPARE(f.hostAnswers, (QList<bool>{false, true}));
        // Only the name is released. The object stays registered and the watcher still holds host
        // as true, so the answer after the name returns is true without another setHost.
        f.host.unregisterService(watcherName);
        QTRY_COMPARE(f.hostAnswers, (QList<bool>{false, true, false}));
        // Two entries are expected in the watcher's list afterwards: one from the item's start and
        // one from this return.
        f.host.registerService(watcherName);
        QTRY_COMPARE(f.hostAnswers, (QList<bool>{false, true, false, true}));
        // Told again, as a watcher that starts knows no item.
        QTRY_COMPARE(f.watcher.items, QStringList(2, f.item->serviceName()));
    }

    // Without a session bus no host can answer: the XEmbed icon must stand in.
    void withoutASessionBusThereIsNoHost() {
        ItemFixture f(false);
        // Qt returns a connection object even when the address cannot be reached; it merely
        // reports that it is not connected.
        const QDBusConnection nowhere = QDBusConnection::connectToBus(
            QStringLiteral("unix:path=/nonexistent/quillmere-no-bus"), QStringLiteral("nowhere"));
        QVERIFY(!nowhere.isConnected());
        // Separate from the fixture's own item, which has a working bus. Only the menu is
        // borrowed, and the answers go to a list of their own.
        StatusNotifierItem alone(nowhere, f.menu);
        QList<bool> answers;
        alone.onHostChanged = [&answers](bool present) { answers.append(present); };
        QTRY_COMPARE(answers, QList<bool>{false});
        QDBusConnection::disconnectFromBus(nowhere.name());
    }

    // The menu's rows in the dbusmenu form: switches as check marks, the
    // chosen display as a radio item, headers disabled, labels escaped.
    void theMenuListsTheStatusMenusRows() {
        // A single display with an underscore in its name, which the label check below relies on.
        ItemFixture f(true, {screen({0, 0, 1920, 1080}, 1, "DELL_U2720", leftDisplayID, true)});
        const DBusMenuLayout root = f.layout();
        QCOMPARE(root.id, 0);
        const auto& rows = f.menu.entries();
        QCOMPARE(root.children.size(), rows.size());
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const DBusMenuLayout& item = root.children[index];
            const auto& row = rows[index];
            // Id 0 belongs to the root, so rows count from one: the first row has id 1, the third
            // id 3.
            QCOMPARE(item.id, int(index) + 1);
            using Kind = StatusMenuController::RowKind;
            if (row.kind == Kind::separator) {
                QCOMPARE(item.properties.value(QStringLiteral("type")).toString(), "separator");
                continue;
            }
            // A header counts as disabled whatever its own isEnabled says.
            QCOMPARE(item.properties.value(QStringLiteral("enabled")).toBool(),
                     row.kind != Kind::header && row.isEnabled);
            if (row.kind == Kind::toggle) {
                QCOMPARE(item.properties.value(QStringLiteral("toggle-type")).toString(),
                         "checkmark");
                QCOMPARE(item.properties.value(QStringLiteral("toggle-state")).toInt(),
                         row.isOn ? 1 : 0);
            }
        }
        const auto display = std::find_if(
            root.children.begin(), root.children.end(),
            [](const DBusMenuLayout& item) { return rowLabel(item).startsWith("DELL"); });
        QVERIFY(display != root.children.end());
        // In a dbusmenu label a single underscore marks the access key and a double one stands for
        // itself, so the name's underscore must be doubled.
        QVERIFY(rowLabel(*display).startsWith("DELL__U2720"));
        QCOMPARE(display->properties.value(QStringLiteral("toggle-type")).toString(), "radio");
        QCOMPARE(rowLabel(root.children.back()), "Quit");
    }

    // A click on a row runs it, and the host is told of the new layout.
    void aClickRunsTheRowAndUpdatesTheLayout() {
        ItemFixture f;
        SignalCounter updates;
        QVERIFY(f.host.connect(f.item->serviceName(),
                               QString::fromLatin1(StatusNotifierItem::menuPath), menuInterface,
                               QStringLiteral("LayoutUpdated"), &updates, SLOT(layout(uint, int))));
        const DBusMenuLayout before = f.layout();
        const auto row = std::find_if(
            before.children.begin(), before.children.end(),
            [](const DBusMenuLayout& item) { return rowLabel(item) == "Prevent Dock Pop-Up"; });
        QVERIFY(row != before.children.end());
        QCOMPARE(row->properties.value(QStringLiteral("toggle-state")).toInt(), 0);
        f.menuEvent(row->id, QStringLiteral("clicked"));
        // Read without waiting: the row has to run before the item answers the event.
        QCOMPARE(f.model->mode(), Mode::preventPopUp);
        QTRY_COMPARE(updates.count, 1);
        // Parent 0 is the root, which tells the host to read the whole menu again.
        QCOMPARE(updates.last.value(1).toInt(), 0);
        const DBusMenuLayout after = f.layout();
        // Ids start at one and children at zero, so the row with id 5 is children[4]. This holds
        // as long as the click adds or removes no row before it.
        QCOMPARE(after.children[std::size_t(row->id - 1)]
                     .properties.value(QStringLiteral("toggle-state"))
                     .toInt(),
                 1);
        // Shown again with nothing changed: no new layout to read.
        const QDBusMessage shown = f.call(QString::fromLatin1(StatusNotifierItem::menuPath),
                                          menuInterface, QStringLiteral("AboutToShow"), {0});
        QCOMPARE(shown.arguments().value(0).toBool(), false);
        QCOMPARE(updates.count, 1);
    }
};

namespace {
// Initialising the constant is what calls registerTest; the value itself is not read here.
const bool registered = registerTest<StatusNotifierItemTests>();
}

} // namespace quillmere::test

#include "StatusNotifierItemTests.moc"
