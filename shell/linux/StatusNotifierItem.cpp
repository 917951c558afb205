/*
 * Shows the application in the desktop's status area through the StatusNotifierItem D-Bus
 * protocol. The item holds the icon and tool tip, and an adaptor exposes them as properties,
 * relays their change signals and passes clicks back to activate(). Construction exports the item
 * and its menu, claims a bus name and then registers that name with the watcher, again whenever
 * the watcher gets a new owner. Whether a host is there to draw the icon is asked asynchronously
 * through askForHost, and setHostPresent tells the handler only when the answer changes.
 */
#include "StatusNotifierItem.h"

#include "DBusStatusMenu.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QtEndian>
#include <algorithm>

namespace quillmere {

namespace {

// Used both as the service name and as the interface name in the calls below.
const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

// Packs the pixels as the protocol wants them: 32-bit ARGB in network byte order, rows without
// padding. A half-transparent red, 0x80FF0000, becomes the bytes 80 FF 00 00 on any machine. A 22
// by 22 image gives 22 * 22 * 4 = 1936 bytes; a null image gives zero sizes and no bytes.
StatusNotifierPixmap StatusNotifierPixmap::fromImage(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    StatusNotifierPixmap pixmap{argb.width(), argb.height(), {}};
    // Widening the first factor makes the whole product qsizetype, so on 64-bit systems a large
    // image does not overflow int.
    pixmap.bytes.resize(qsizetype(argb.width()) * argb.height() * 4);
    auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
    for (int y = 0; y < argb.height(); ++y) {
        // Each row is fetched by its own scan line instead of running on from the last, because a
        // QImage may pad its rows.
        const auto* line = reinterpret_cast<const quint32*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            *out++ = qToBigEndian(line[x]);
        }
    }
    return pixmap;
}

// Written as (iiay), the element type that the adaptor's XML declares for its pixmap properties;
// the order must match operator>>.
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierPixmap& pixmap) {
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

// Written as (sa(iiay)ss), as declared for ToolTip. The nested list relies on the pixmap operators
// above.
QDBusArgument& operator<<(QDBusArgument& argument, const StatusNotifierToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.pixmaps << toolTip.title << toolTip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, StatusNotifierToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.pixmaps >> toolTip.title >> toolTip.text;
    argument.endStructure();
    return argument;
}

namespace {

// The bus-facing side of the item. The XML is what introspection returns, so its names and types
// have to agree with the Q_PROPERTY lines and the slots. Only the icon and tool tip can change,
// which is why NewIcon and NewToolTip are the only signals defined; title, status and the rest are
// constants.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"org.kde.StatusNotifierItem\">"
                "<property name=\"Category\" type=\"s\" access=\"read\"/>"
                "<property name=\"Id\" type=\"s\" access=\"read\"/>"
                "<property name=\"Title\" type=\"s\" access=\"read\"/>"
                "<property name=\"Status\" type=\"s\" access=\"read\"/>"
                "<property name=\"WindowId\" type=\"i\" access=\"read\"/>"
                "<property name=\"IconThemePath\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"IconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"OverlayIconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"OverlayIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"AttentionIconName\" type=\"s\" access=\"read\"/>"
                "<property name=\"AttentionIconPixmap\" type=\"a(iiay)\" access=\"read\"/>"
                "<property name=\"AttentionMovieName\" type=\"s\" access=\"read\"/>"
                "<property name=\"ToolTip\" type=\"(sa(iiay)ss)\" access=\"read\"/>"
                "<property name=\"ItemIsMenu\" type=\"b\" access=\"read\"/>"
                "<property name=\"Menu\" type=\"o\" access=\"read\"/>"
                "<method name=\"ContextMenu\">"
                "<arg name=\"x\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"y\" type=\"i\" direction=\"in\"/>"
                "</method>"
                "<method name=\"Activate\">"
                "<arg name=\"x\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"y\" type=\"i\" direction=\"in\"/>"
                "</method>"
                "<method name=\"SecondaryActivate\">"
                "<arg name=\"x\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"y\" type=\"i\" direction=\"in\"/>"
                "</method>"
                "<method name=\"Scroll\">"
                "<arg name=\"delta\" type=\"i\" direction=\"in\"/>"
                "<arg name=\"orientation\" type=\"s\" direction=\"in\"/>"
                "</method>"
                "<signal name=\"NewTitle\"/>"
                "<signal name=\"NewIcon\"/>"
                "<signal name=\"NewAttentionIcon\"/>"
                "<signal name=\"NewOverlayIcon\"/>"
                "<signal name=\"NewToolTip\"/>"
                "<signal name=\"NewStatus\"><arg name=\"status\" type=\"s\"/></signal>"
                "</interface>")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconThemePath READ none)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QList<quillmere::StatusNotifierPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ none)
    Q_PROPERTY(QList<quillmere::StatusNotifierPixmap> OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ none)
    Q_PROPERTY(QList<quillmere::StatusNotifierPixmap> AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ none)
    Q_PROPERTY(quillmere::StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item)
        : QDBusAbstractAdaptor(item), item_(*item) {
        // Signals are chained to signals: an emission by the item makes the adaptor emit its own,
        // which QtDBus sends out on the bus.
        connect(item, &StatusNotifierItem::iconChanged, this, &StatusNotifierItemAdaptor::NewIcon);
        connect(item, &StatusNotifierItem::toolTipChanged, this,
                &StatusNotifierItemAdaptor::NewToolTip);
    }

    static QString category() { return QStringLiteral("ApplicationStatus"); }
    static QString id() { return QStringLiteral("quillmere"); }
    static QString title() { return QStringLiteral("Quillmere"); }
    static QString status() { return QStringLiteral("Active"); }
    static int windowId() { return 0; }
    static QString none() { return {}; }
    static QList<StatusNotifierPixmap> noPixmaps() { return {}; }
    // A click activates the item; the host draws the menu on its own gesture.
    static bool itemIsMenu() { return false; }
    // Leads the host to the DBusStatusMenu object that the item's constructor exports at the same
    // path.
    static QDBusObjectPath menu() { return QDBusObjectPath(StatusNotifierItem::menuPath); }
    QString iconName() const { return item_.iconName(); }
    QList<StatusNotifierPixmap> iconPixmap() const { return item_.iconPixmaps(); }
    StatusNotifierToolTip toolTip() const { return item_.toolTip(); }

public Q_SLOTS:
    // All three gestures end in the same handler, with the position the host passed.
    void ContextMenu(int x, int y) { item_.activate({x, y}); }
    void Activate(int x, int y) { item_.activate({x, y}); }
    void SecondaryActivate(int x, int y) { item_.activate({x, y}); }
    // Accepted and ignored, so that a host which sends scrolling gets a normal reply instead of an
    // unknown-method error.
    void Scroll(int, const QString&) {}

Q_SIGNALS:
    void NewIcon();
    void NewToolTip();

private:
    StatusNotifierItem& item_;
};

} // namespace

// The process id keeps names of several instances apart: process 4321 claims
// org.kde.StatusNotifierItem-4321-1. The final 1 is fixed, so a second item in one process would
// ask for the same name.
StatusNotifierItem::StatusNotifierItem(QDBusConnection bus, StatusMenuController& menu,
                                       QObject* parent)
    : QObject(parent), bus_(std::move(bus)),
      serviceName_(QStringLiteral("org.kde.StatusNotifierItem-%1-1")
                       .arg(QCoreApplication::applicationPid())),
      menu_(new DBusStatusMenu(menu, this)),
      watcher_(new QDBusServiceWatcher(watcherService, bus_,
                                       QDBusServiceWatcher::WatchForOwnerChange, this)) {
    // Needed before a host reads the pixmap or tool tip properties, since QtDBus cannot marshal
    // unregistered types.
    qDBusRegisterMetaType<StatusNotifierPixmap>();
    qDBusRegisterMetaType<QList<StatusNotifierPixmap>>();
    qDBusRegisterMetaType<StatusNotifierToolTip>();
    // Created before registerObject, which hooks up the signals of the adaptors it finds on the
    // object. The item owns it as QObject parent, so no pointer is kept.
    new StatusNotifierItemAdaptor(this);
    bus_.registerObject(objectPath, this, QDBusConnection::ExportAdaptors);
    bus_.registerObject(menuPath, menu_, QDBusConnection::ExportAdaptors);
    // The name comes after both objects, so that anyone who finds it can already read the item and
    // its menu.
    bus_.registerService(serviceName_);
    // An empty new owner means the watcher has gone, and the host with it as far as this item can
    // tell. A new owner knows nothing of earlier registrations, so the item registers again.
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) {
                if (owner.isEmpty()) {
                    setHostPresent(false);
                } else {
                    registerWithWatcher();
                    askForHost();
                }
            });
    // Both signals lead to a fresh question instead of a fixed answer: one host leaving does not
    // prove that none remains.
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"}) {
        bus_.connect(watcherService, watcherPath, watcherService, QLatin1String(signal), this,
                     SLOT(askForHost()));
    }
    // A watcher that was already running causes no owner change, so the first registration and
    // question are made here.
    registerWithWatcher();
    askForHost();
}

// Undoes the constructor in reverse: the name goes before the objects it leads to, and both are
// off the bus before QObject deletes the menu and adaptor.
StatusNotifierItem::~StatusNotifierItem() {
    bus_.unregisterService(serviceName_);
    bus_.unregisterObject(menuPath);
    bus_.unregisterObject(objectPath);
}

void StatusNotifierItem::setIcon(const QString& name, const QList<StatusNotifierPixmap>& pixmaps) {
    // The sizes are compared first because std::equal reads as many old pixmaps as there are new
    // ones; three new against two old would run past the end. Equal content emits nothing and
    // spares the host a reload.
    if (name == iconName_ && pixmaps.size() == pixmaps_.size() &&
        std::equal(pixmaps.begin(), pixmaps.end(), pixmaps_.begin(),
                   [](const StatusNotifierPixmap& a, const StatusNotifierPixmap& b) {
                       return a.width == b.width && a.height == b.height && a.bytes == b.bytes;
                   })) {
        return;
    }
    // Stored before the signal, which carries no data: the host reads the properties back when it
    // hears it.
    iconName_ = name;
    pixmaps_ = pixmaps;
    Q_EMIT iconChanged();
}

void StatusNotifierItem::setToolTip(const QString& text) {
    if (text == toolTip_) {
        return;
    }
    toolTip_ = text;
    Q_EMIT toolTipChanged();
}

StatusNotifierToolTip StatusNotifierItem::toolTip() const {
    // Only the third member carries the text; the icon and the remaining string stay empty.
    return {{}, {}, toolTip_, {}};
}

void StatusNotifierItem::activate(const QPoint& point) {
    // The handler is optional, and a click without one is dropped.
    if (onActivated) {
        onActivated(point);
    }
}

void StatusNotifierItem::registerWithWatcher() {
    // Where no watcher runs, the call fails and one that starts later is told.
    QDBusMessage call = QDBusMessage::createMethodCall(
        watcherService, watcherPath, watcherService, QStringLiteral("RegisterStatusNotifierItem"));
    call.setArguments({serviceName_});
    // Otherwise the bus could launch a watcher just to deliver this call.
    call.setAutoStartService(false);
    // The result is not kept, so a failed registration goes unnoticed until the watcher's owner
    // changes.
    bus_.asyncCall(call);
}

QDBusMessage StatusNotifierItem::hostQuery() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        watcherService, watcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call.setArguments({watcherService, QStringLiteral("IsStatusNotifierHostRegistered")});
    call.setAutoStartService(false);
    return call;
}

// Get wraps its value in a variant, so the bool is unwrapped in two steps. An error reply, as when
// no watcher runs, or one without arguments counts as no host.
bool StatusNotifierItem::hostRegistered(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments()[0].value<QDBusVariant>().variant().toBool();
}

// Without waiting: a watcher that has just started may be slow to answer.
void StatusNotifierItem::askForHost() {
    if (!bus_.isConnected()) {
        // No reply ever comes without a bus; told from the loop, as a reply
        // would be, so that a handler set after construction hears it.
        QMetaObject::invokeMethod(
            this, [this] { setHostPresent(false); }, Qt::QueuedConnection);
        return;
    }
    // As a child of the item, the pending watcher is deleted with it, so no late reply reaches a
    // destroyed item.
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(hostQuery()), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                // Deferred, because the object is still emitting the signal that led here.
                finished->deleteLater();
                setHostPresent(hostRegistered(finished->reply()));
            });
}

void StatusNotifierItem::setHostPresent(bool present) {
    // Repeated answers stop here, and so does a first answer equal to the initial hostPresent_.
    if (hostPresent_ == present) {
        return;
    }
    // Set before the handler runs, so that a handler which looks at the state sees the new one.
    hostPresent_ = present;
    if (onHostChanged) {
        onHostChanged(present);
    }
}

} // namespace quillmere

#include "StatusNotifierItem.moc"
