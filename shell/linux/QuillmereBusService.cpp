/*
 * Serves the running instance as one D-Bus object: handleMessage turns a call into a command for
 * the remote control, or passes property calls to handleProperties. Property values are built from
 * a new report on each request, and the one stored copy, announced_, is what announceChanges
 * compares against to decide what PropertiesChanged carries. Changes of the model arrive through
 * the subscription made in start() and are gathered by a zero timer, while a successful method
 * announces directly. Until start() has succeeded, registered_ keeps signals off the bus.
 */
#include "QuillmereBusService.h"

#include "BusRequest.h"
#include "QuillmereServiceContract.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QTimer>

namespace quillmere {

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString propertyReadOnly = QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly");
const QString unknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");

QString ours() {
    return QString::fromLatin1(service::interfaceName);
}

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// Properties.Get, GetAll and Set as introspection lists them next to ours.
const char* const propertiesXml = R"xml(  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg type="s" name="interface_name" direction="in"/>
      <arg type="s" name="property_name" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="GetAll">
      <arg type="s" name="interface_name" direction="in"/>
      <arg type="a{sv}" name="properties" direction="out"/>
    </method>
    <method name="Set">
      <arg type="s" name="interface_name" direction="in"/>
      <arg type="s" name="property_name" direction="in"/>
      <arg type="v" name="value" direction="in"/>
    </method>
    <signal name="PropertiesChanged">
      <arg type="s" name="interface_name"/>
      <arg type="a{sv}" name="changed_properties"/>
      <arg type="as" name="invalidated_properties"/>
    </signal>
  </interface>
)xml";

// The two struct-valued properties are unpacked first, so that their own operator== compares them
// field by field; the others hold strings or a bool, which QVariant compares by value. An invalid
// variant unpacks to an empty list or a default struct.
bool sameValue(const QString& name, const QVariant& a, const QVariant& b) {
    if (name == QStringLiteral("Displays")) {
        return qvariant_cast<QList<BusDisplay>>(a) == qvariant_cast<QList<BusDisplay>>(b);
    }
    if (name == QStringLiteral("PinnedDisplay")) {
        return qvariant_cast<BusPinnedDisplay>(a) == qvariant_cast<BusPinnedDisplay>(b);
    }
    return a == b;
}

} // namespace

// The order written here is the wire format, so operator>> must read the fields in the same order,
// and reordering them breaks existing callers.
QDBusArgument& operator<<(QDBusArgument& argument, const BusDisplay& display) {
    argument.beginStructure();
    argument << display.number << display.id << display.name << display.isMain << display.isSelected
             << display.isBlocked;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusDisplay& display) {
    argument.beginStructure();
    argument >> display.number >> display.id >> display.name >> display.isMain >>
        display.isSelected >> display.isBlocked;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const BusPinnedDisplay& display) {
    argument.beginStructure();
    argument << display.id << display.name << display.isConnected;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BusPinnedDisplay& display) {
    argument.beginStructure();
    argument >> display.id >> display.name >> display.isConnected;
    argument.endStructure();
    return argument;
}

QuillmereBusService::QuillmereBusService(QDBusConnection bus, QuillmereRemoteControl& control,
                                         QuillmereModel& model, QObject* parent)
    : QDBusVirtualObject(parent), bus_(std::move(bus)), control_(control), model_(model) {
    // QtDBus can only marshal these types inside a variant once they are registered, so this has
    // to happen before properties() is first sent. The list needs its own registration beside its
    // element type.
    qDBusRegisterMetaType<BusDisplay>();
    qDBusRegisterMetaType<QList<BusDisplay>>();
    qDBusRegisterMetaType<BusPinnedDisplay>();
}

QuillmereBusService::~QuillmereBusService() {
    // A start() that failed has already undone its own registration, so there is nothing to give
    // back then.
    if (registered_) {
        bus_.unregisterService(QString::fromLatin1(service::busName));
        bus_.unregisterObject(QString::fromLatin1(service::objectPath));
    }
}

bool QuillmereBusService::start() {
    // The object goes up before the name is taken, so that whoever sees the name appear can call
    // the object straight away.
    if (!bus_.isConnected() ||
        !bus_.registerVirtualObject(QString::fromLatin1(service::objectPath), this)) {
        return false;
    }
    // Another Quillmere (on another display of this session) keeps its name.
    if (!bus_.registerService(QString::fromLatin1(service::busName))) {
        bus_.unregisterObject(QString::fromLatin1(service::objectPath));
        return false;
    }
    registered_ = true;
    // The baseline for the first announcement. Without it, that announcement would compare against
    // an empty map and send values that had not changed.
    announced_ = properties();
    // Observers hear of a change in the middle of a step: the bus hears once it is over.
    subscription_ = model_.observe([this](ModelField) { scheduleAnnouncement(); });
    return true;
}

QString QuillmereBusService::introspect(const QString& path) const {
    if (path != QString::fromLatin1(service::objectPath)) {
        return {};
    }
    return QString::fromUtf8(service::interfaceXml) + QLatin1Char('\n') +
           QString::fromLatin1(propertiesXml);
}

// One report feeds all the values, so they agree with each other within a single reply or signal.
QVariantMap QuillmereBusService::properties() const {
    const QuillmereStatusReport report = control_.report();
    QList<BusDisplay> displays;
    for (const auto& display : report.displays) {
        displays.append({static_cast<uint>(display.number), qText(display.id), qText(display.name),
                         display.isMain, display.isSelected, display.isBlocked});
    }
    // D-Bus has no null, so an absent pinned display travels as two empty strings and false.
    BusPinnedDisplay pinned;
    if (report.pinned) {
        pinned = {qText(report.pinned->id), qText(report.pinned->name), report.pinned->isConnected};
    }
    return {{QStringLiteral("Mode"), qText(report.mode)},
            {QStringLiteral("PinnedDisplay"), QVariant::fromValue(pinned)},
            {QStringLiteral("Displays"), QVariant::fromValue(displays)},
            {QStringLiteral("Guarding"), report.isGuarding},
            {QStringLiteral("NotGuardingReason"), qText(report.notGuardingReason)},
            {QStringLiteral("StatusText"), qText(report.text)}};
}

// Folds a burst of changes into one signal: of three model changes in one step, the first arms the
// timer, the other two return here, and announceChanges runs once.
void QuillmereBusService::scheduleAnnouncement() {
    if (announcementPending_) {
        return;
    }
    announcementPending_ = true;
    // With this as context object, the timer's callback is dropped if the service is destroyed
    // first.
    QTimer::singleShot(0, this, [this] { announceChanges(); });
}

void QuillmereBusService::announceChanges() {
    // Cleared before the work, so a later change can arm a new timer. When a method call announces
    // while a timer is pending, that timer still fires, finds nothing new and sends nothing.
    announcementPending_ = false;
    if (!registered_) {
        return;
    }
    const QVariantMap now = properties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!sameValue(it.key(), it.value(), announced_.value(it.key()))) {
            changed.insert(it.key(), it.value());
        }
    }
    announced_ = now;
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(service::objectPath), propertiesInterface,
                                   QStringLiteral("PropertiesChanged"));
    // The last argument lists properties invalidated without a value; it stays empty because each
    // changed value is sent along.
    signal << ours() << changed << QStringList();
    bus_.send(signal);
}

// Answers each call itself, with a value or an error, and so returns true on every path.
// Signatures are compared before args.at() is used, which guarantees that the indexed arguments
// exist.
bool QuillmereBusService::handleProperties(const QDBusMessage& message,
                                           const QDBusConnection& connection) {
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    const QString signature = message.signature();
    if (member == QStringLiteral("Get") && signature == QStringLiteral("ss")) {
        const QString interface = args.at(0).toString();
        const QString name = args.at(1).toString();
        const QVariantMap now = properties();
        if (interface != ours() || !now.contains(name)) {
            connection.send(message.createErrorReply(
                unknownProperty, QStringLiteral("No property %1 in %2").arg(name, interface)));
            return true;
        }
        // Get must return type v, hence the QDBusVariant; without it "Mode" would go out as a bare
        // string.
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(now.value(name)))));
        return true;
    }
    if (member == QStringLiteral("GetAll") && signature == QStringLiteral("s")) {
        // Another interface has no properties here.
        connection.send(
            message.createReply(args.at(0).toString() == ours() ? properties() : QVariantMap()));
        return true;
    }
    if (member == QStringLiteral("Set") && signature == QStringLiteral("ssv")) {
        connection.send(message.createErrorReply(
            propertyReadOnly, QStringLiteral("Every property of %1 is read-only").arg(ours())));
        return true;
    }
    // Also reached by a known method with the wrong arguments: Get with signature "s" is refused
    // here.
    connection.send(message.createErrorReply(
        QDBusError::InvalidArgs, QStringLiteral("No method %1 with signature \"%2\" in %3")
                                     .arg(member, signature, propertiesInterface)));
    return true;
}

bool QuillmereBusService::handleMessage(const QDBusMessage& message,
                                        const QDBusConnection& connection) {
    // Returning false leaves the message to QtDBus, which answers with an error; true means a
    // reply has been sent here.
    if (message.type() != QDBusMessage::MethodCallMessage ||
        message.path() != QString::fromLatin1(service::objectPath)) {
        return false;
    }
    if (message.interface() == propertiesInterface) {
        return handleProperties(message, connection);
    }
    // D-Bus lets a caller omit the interface, and such a call is taken as meant for ours.
    if (!message.interface().isEmpty() && message.interface() != ours()) {
        return false;
    }
    const auto refuse = [&](const QString& text) {
        connection.send(message.createErrorReply(QDBusError::InvalidArgs, text));
        return true;
    };
    const BusRequest request = BusRequest::of(message, ours());
    if (!request.command) {
        connection.send(message.createErrorReply(request.errorName, request.error));
        return true;
    }
    const RemoteReply reply = control_.run(*request.command);
    QString text = qText(reply.text).trimmed();
    // An empty text has no first character to raise; otherwise "no such display" becomes "No such
    // display".
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    // A bad argument and a command that failed get different D-Bus errors, so the caller can tell
    // them apart.
    if (reply.status == exitBadArgument) {
        return refuse(text);
    }
    if (reply.status != 0) {
        connection.send(message.createErrorReply(QDBusError::Failed, text));
        return true;
    }
    // Success returns no values, so the command's text is dropped. The reply is sent before any
    // change signal.
    connection.send(message.createReply());
    announceChanges();
    return true;
}

} // namespace quillmere
