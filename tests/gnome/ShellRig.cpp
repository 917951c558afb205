#include "ShellRig.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDeadlineTimer>
#include <QThread>
#include <map>

namespace quillmere::testing {
namespace {

const QString driverService = QStringLiteral("io.github.quillmere.TestDriver");

// Blocks for up to ten seconds and hands back whatever came, an error or timeout included. Nothing
// is thrown, so callers that need an answer check the message type or the arguments themselves.
// The service name doubles as the interface name.
QDBusMessage callDriver(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        driverService, QStringLiteral("/io/github/quillmere/TestDriver"), driverService, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

} // namespace

bool ShellDriver::available() {
    // Any reply counts here, whatever it holds; pointer() is the one that checks its shape.
    return callDriver(QStringLiteral("Pointer")).type() == QDBusMessage::ReplyMessage;
}

void ShellDriver::moveBy(double dx, double dy) {
    callDriver(QStringLiteral("MoveBy"), {dx, dy});
}

void ShellDriver::moveTo(double x, double y) {
    callDriver(QStringLiteral("MoveTo"), {x, y});
}

void ShellDriver::key(unsigned keysym, bool pressed) {
    // The C++ types in the list set the D-Bus signature, here u and b. Passing a signed keysym
    // would send an i instead.
    callDriver(QStringLiteral("Key"), {keysym, pressed});
}

ShellPointer ShellDriver::pointer() {
    const QVariantList reply = callDriver(QStringLiteral("Pointer")).arguments();
    // Checked before indexing. An answer of another shape gives 0,0 with no modifiers, which looks
    // the same as a pointer resting in that corner, so use available() to learn whether the driver
    // answers.
    if (reply.size() != 3) {
        return {};
    }
    return {reply[0].toDouble(), reply[1].toDouble(), reply[2].toUInt()};
}

std::map<int, int> ShellDriver::dockStates() {
    std::map<int, int> states;
    const QVariantList reply = callDriver(QStringLiteral("DockStates")).arguments();
    if (reply.isEmpty()) {
        return states;
    }
    // QtDBus leaves an array of structs undecoded in a QDBusArgument, to be walked by hand. The
    // const matters: it picks the reading overloads of beginArray and beginStructure, where a
    // non-const argument would pick the writing ones.
    const QDBusArgument array = reply[0].value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        int monitor = 0;
        int state = 0;
        array.beginStructure();
        array >> monitor >> state;
        array.endStructure();
        // If a monitor index came twice, the later state would win.
        states[monitor] = state;
    }
    array.endArray();
    return states;
}

void ShellDriver::click(double x, double y) {
    callDriver(QStringLiteral("Click"), {x, y});
}

std::optional<ShellDriver::StatusItem> ShellDriver::statusItem() {
    const QVariantList reply = callDriver(QStringLiteral("StatusItem")).arguments();
    // The size test comes first so that the indexing is in range. The first value then says
    // whether there is a button at all; the other three are its icon name, its geometry and
    // whether it is laid out.
    if (reply.size() != 4 || !reply[0].toBool()) {
        return std::nullopt;
    }
    QList<int> geometry;
    reply[2].value<QDBusArgument>() >> geometry;
    if (geometry.size() != 4) {
        return std::nullopt;
    }
    StatusItem item{reply[1].toString(), geometry[0], geometry[1], geometry[2], geometry[3]};
    // Set apart from the braces above, which fill only the name and the four numbers and leave
    // this at its default.
    item.shown = reply[3].toBool();
    return item;
}

namespace {

// A driver method's list of titled frames.
std::vector<ShellDriver::Window> framesFrom(const QString& method) {
    std::vector<ShellDriver::Window> windows;
    const QVariantList reply = callDriver(method).arguments();
    if (reply.isEmpty()) {
        return windows;
    }
    const QDBusArgument array = reply[0].value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        ShellDriver::Window w;
        array.beginStructure();
        // The reading order is the wire order: a string, then four ints. Changing one field's type
        // or place here breaks the decoding of all three lists that come through this function.
        array >> w.title >> w.x >> w.y >> w.width >> w.height;
        array.endStructure();
        windows.push_back(w);
    }
    array.endArray();
    return windows;
}

} // namespace

std::vector<ShellDriver::Window> ShellDriver::windows() {
    return framesFrom(QStringLiteral("Windows"));
}

std::vector<ShellDriver::Window> ShellDriver::trayIcons() {
    return framesFrom(QStringLiteral("TrayIcons"));
}

std::vector<ShellDriver::Window> ShellDriver::trayMenu() {
    return framesFrom(QStringLiteral("TrayMenu"));
}

std::vector<int> ShellDriver::workArea() {
    const QVariantList reply = callDriver(QStringLiteral("WorkArea")).arguments();
    QList<int> area;
    if (!reply.isEmpty()) {
        reply[0].value<QDBusArgument>() >> area;
    }
    // Without an answer this is an empty vector, not four zeros, so check the size before
    // indexing.
    return {area.begin(), area.end()};
}

// The vector is copied into a QList<int>, which QtDBus can send as an array of ints without
// registration. An empty vector still sends one argument, an empty array.
void ShellDriver::setBareLine(const std::vector<int>& line) {
    callDriver(QStringLiteral("SetBareLine"),
               {QVariant::fromValue(QList<int>(line.begin(), line.end()))});
}

void ShellDriver::leaveOverview() {
    callDriver(QStringLiteral("LeaveOverview"));
}

namespace {

struct MonitorAssignment {
    QString connector;
    QString mode;
};

// The field types follow the signature ApplyMonitorsConfig takes for each logical monitor,
// (iiduba(ssa{sv})), so transform has to stay unsigned and scale a double. A transform of 0 means
// not rotated.
struct LogicalMonitorConfig {
    int x = 0;
    int y = 0;
    double scale = 1;
    unsigned transform = 0;
    bool primary = false;
    QList<MonitorAssignment> monitors;
};

} // namespace
} // namespace quillmere::testing

// The macro has to stand at global scope, which is why the namespace closes above and opens again
// below.
Q_DECLARE_METATYPE(quillmere::testing::MonitorAssignment)
Q_DECLARE_METATYPE(quillmere::testing::LogicalMonitorConfig)

namespace quillmere::testing {
namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const MonitorAssignment& m) {
    argument.beginStructure();
    // The empty map fills the a{sv} of per-monitor properties; without it the struct would have
    // the wrong signature.
    argument << m.connector << m.mode << QVariantMap();
    argument.endStructure();
    return argument;
}

// Registration with QtDBus asks for both directions, so this exists although applyMonitors only
// sends the type. The properties are read past and dropped.
const QDBusArgument& operator>>(const QDBusArgument& argument, MonitorAssignment& m) {
    QVariantMap properties;
    argument.beginStructure();
    argument >> m.connector >> m.mode >> properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const LogicalMonitorConfig& l) {
    argument.beginStructure();
    argument << l.x << l.y << l.scale << l.transform << l.primary << l.monitors;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, LogicalMonitorConfig& l) {
    argument.beginStructure();
    argument >> l.x >> l.y >> l.scale >> l.transform >> l.primary >> l.monitors;
    argument.endStructure();
    return argument;
}

const QString displayConfig = QStringLiteral("org.gnome.Mutter.DisplayConfig");

QDBusMessage callDisplayConfig(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        displayConfig, QStringLiteral("/org/gnome/Mutter/DisplayConfig"), displayConfig, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

} // namespace

// Reads the state, picks a mode for each connector, then sends one logical monitor per placement,
// so nothing is mirrored. False means that either call failed.
bool applyMonitors(const std::vector<MonitorPlacement>& placements) {
    // The structs and the lists of them must all be registered before the message is built, since
    // QtDBus derives the outer signature from the inner ones. Registering again on a later call
    // does no harm.
    qDBusRegisterMetaType<MonitorAssignment>();
    qDBusRegisterMetaType<QList<MonitorAssignment>>();
    qDBusRegisterMetaType<LogicalMonitorConfig>();
    qDBusRegisterMetaType<QList<LogicalMonitorConfig>>();
    const QDBusMessage state = callDisplayConfig(QStringLiteral("GetCurrentState"));
    if (state.type() != QDBusMessage::ReplyMessage) {
        return false;
    }
    // Each connector's current mode, from the monitors in the state.
    std::map<QString, QString> modes;
    const QDBusArgument monitors = state.arguments()[1].value<QDBusArgument>();
    monitors.beginArray();
    while (!monitors.atEnd()) {
        QString connector, vendor, product, serial;
        // Two structs open in a row: the monitor itself, then the four strings that identify it.
        monitors.beginStructure();
        monitors.beginStructure();
        monitors >> connector >> vendor >> product >> serial;
        monitors.endStructure();
        monitors.beginArray();
        while (!monitors.atEnd()) {
            QString id;
            int width = 0, height = 0;
            double refresh = 0, preferred = 0;
            QList<double> scales;
            QVariantMap properties;
            monitors.beginStructure();
            monitors >> id >> width >> height >> refresh >> preferred >> scales >> properties;
            monitors.endStructure();
            // Takes the first mode listed until a preferred one turns up, which replaces it. With
            // modes A, B (preferred) and C, the entry is A, then B, and C is passed over. A
            // missing key reads as false.
            if (properties.value(QStringLiteral("is-preferred")).toBool() ||
                !modes.contains(connector)) {
                modes[connector] = id;
            }
        }
        monitors.endArray();
        QVariantMap properties;
        monitors >> properties;
        monitors.endStructure();
    }
    monitors.endArray();
    QList<LogicalMonitorConfig> logical;
    for (const MonitorPlacement& p : placements) {
        // A connector that the state did not list gets an empty mode id here.
        logical.push_back({p.x, p.y, p.scale, 0, p.primary, {{p.connector, modes[p.connector]}}});
    }
    // The serial from GetCurrentState goes back with the request to tie it to the state just read.
    // The 1 asks for a temporary configuration and must be unsigned to match the signature.
    const QDBusMessage reply = callDisplayConfig(
        QStringLiteral("ApplyMonitorsConfig"),
        {state.arguments()[0].toUInt(), 1u, QVariant::fromValue(logical), QVariantMap()});
    return reply.type() == QDBusMessage::ReplyMessage;
}

bool setExtensionEnabled(const QString& uuid, bool enabled) {
    const QString shell = QStringLiteral("org.gnome.Shell");
    QDBusMessage message = QDBusMessage::createMethodCall(
        shell, QStringLiteral("/org/gnome/Shell"), QStringLiteral("org.gnome.Shell.Extensions"),
        enabled ? QStringLiteral("EnableExtension") : QStringLiteral("DisableExtension"));
    message.setArguments({uuid});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
    // The type is tested first because an error can carry text, and a non-empty string can read as
    // true.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments()[0].toBool();
}

// The condition is tested before the deadline on each round, so it runs at least once, even with
// zero seconds, and once more after the last batch of events.
bool spinUntil(const std::function<bool()>& condition, double seconds) {
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // Signals on this thread arrive through the event loop, so a bare sleep would never let
        // the condition change. The short sleep after it keeps the wait from using a whole core.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Waits the full time whatever happens while still delivering events, which suits a check that
// something does not happen.
void spinFor(double seconds) {
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

namespace {
// QtDBus keeps connections under such names for the whole process, and asking for the same name
// again gives the same connection. Keep one watcher alive at a time.
const QString trayConnection = QStringLiteral("fake tray watcher");
}

FakeTrayWatcher::FakeTrayWatcher() {
    QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, trayConnection);
    // The object goes up before the name, so a program that sees the name appear can already read
    // the property. Only properties are exported, under the interface given in the class info.
    connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), this,
                              QDBusConnection::ExportAllProperties);
    connection.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
}

FakeTrayWatcher::~FakeTrayWatcher() {
    // Closing the private connection makes the bus drop the service name too.
    QDBusConnection::disconnectFromBus(trayConnection);
}

const QString impostorConnection = QStringLiteral("shell impostor");

ShellImpostor::ShellImpostor(unsigned protocol) : protocol_(protocol) {
    gnome::registerShellTypes();
    QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, impostorConnection);
    connection.registerVirtualObject(QString::fromLatin1(gnome::shellPath), this);
    // This is false if another program has the name already, and leave() then has nothing to give
    // up.
    owning_ = connection.registerService(QString::fromLatin1(gnome::shellService));
}

ShellImpostor::~ShellImpostor() {
    leave();
    QDBusConnection::disconnectFromBus(impostorConnection);
}

void ShellImpostor::leave() {
    if (owning_) {
        // Cleared first, so the destructor does not release the name again after a test has called
        // leave(). The connection itself stays open until destruction.
        owning_ = false;
        QDBusConnection(impostorConnection)
            .unregisterService(QString::fromLatin1(gnome::shellService));
    }
}

QString ShellImpostor::introspect(const QString&) const {
    return {};
}

// Goes by the member name alone and sends its own reply. Returning true tells QtDBus that the
// message is dealt with; a method not named here gets an empty reply, not an error.
bool ShellImpostor::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    QVariantList answer;
    if (message.member() == QLatin1String("GetVersion")) {
        answer = {protocol_, QStringLiteral("impostor")};
    } else if (message.member() == QLatin1String("SetBarriers") &&
               message.arguments().size() == 2) {
        // Five numbers make a line, so 10 numbers count as 2 lines and are answered with the ids 1
        // and 2. No barrier is made.
        const int lines = int(qdbus_cast<QList<qint32>>(message.arguments()[0]).size() / 5);
        layouts.push_back(lines);
        QList<unsigned> ids;
        for (int i = 0; i < lines; ++i) {
            ids.push_back(unsigned(i) + 1);
        }
        answer = {QVariant::fromValue(ids)};
    }
    connection.send(message.createReply(answer));
    return true;
}

// Subscribes to the signals by name on this client's own connection. A slot that takes the whole
// QDBusMessage fits every signature, so one serves them all; a signal left out of the list is not
// recorded.
ShellClient::ShellClient(const QString& name) : name_(name) {
    gnome::registerShellTypes();
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_);
    for (const char* signal : {"Hit", "Left", "ModifiersChanged", "PointerInside",
                               "MonitorsChanged", "StatusItemActivated", "Vacated"}) {
        connection.connect(QString::fromLatin1(gnome::shellService),
                           QString::fromLatin1(gnome::shellPath),
                           QString::fromLatin1(gnome::shellInterface), QString::fromLatin1(signal),
                           this, SLOT(onSignal(QDBusMessage)));
    }
}

ShellClient::~ShellClient() {
    disconnect();
}

QDBusMessage ShellClient::call(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(gnome::shellService), QString::fromLatin1(gnome::shellPath),
        QString::fromLatin1(gnome::shellInterface), method);
    message.setArguments(arguments);
    // The connection is looked up by name on each call, so after disconnect() this returns an
    // error message.
    return QDBusConnection(name_).call(message, QDBus::Block, 10000);
}

QDBusMessage ShellClient::setBarriers(const QList<desktop::BarrierLine>& lines,
                                      const QList<gnome::ShellArea>& watches) {
    // Both lists are sent even when there are no watches, so the call's signature stays the same.
    return call(QStringLiteral("SetBarriers"), {QVariant::fromValue(gnome::flatLines(lines)),
                                                QVariant::fromValue(gnome::flatAreas(watches))});
}

void ShellClient::disconnect() {
    // The flag lets a test cut the connection early and the destructor run the same code later
    // without a second disconnect.
    if (connected_) {
        connected_ = false;
        QDBusConnection::disconnectFromBus(name_);
    }
}

void ShellClient::onSignal(const QDBusMessage& message) {
    // Kept in order of arrival. A test has to run the event loop before it looks here.
    received.push_back({message.member(), message.arguments()});
}

} // namespace quillmere::testing
