#include "ShellRig.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDeadlineTimer>
#include <QThread>

namespace quillmere::testing {
namespace {

const QString driverService = QStringLiteral("io.github.quillmere.TestDriver");

QDBusMessage callDriver(const QString& method, const QVariantList& arguments = {}) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        driverService, QStringLiteral("/io/github/quillmere/TestDriver"), driverService, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 10000);
}

} // namespace

bool ShellDriver::available() {
    return callDriver(QStringLiteral("Pointer")).type() == QDBusMessage::ReplyMessage;
}

void ShellDriver::moveBy(double dx, double dy) {
    callDriver(QStringLiteral("MoveBy"), {dx, dy});
}

void ShellDriver::moveTo(double x, double y) {
    callDriver(QStringLiteral("MoveTo"), {x, y});
}

void ShellDriver::key(unsigned keysym, bool pressed) {
    callDriver(QStringLiteral("Key"), {keysym, pressed});
}

ShellPointer ShellDriver::pointer() {
    const QVariantList reply = callDriver(QStringLiteral("Pointer")).arguments();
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
    const QDBusArgument array = reply[0].value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
        int monitor = 0;
        int state = 0;
        array.beginStructure();
        array >> monitor >> state;
        array.endStructure();
        states[monitor] = state;
    }
    array.endArray();
    return states;
}

void ShellDriver::leaveOverview() {
    callDriver(QStringLiteral("LeaveOverview"));
}

bool spinUntil(const std::function<bool()>& condition, double seconds) {
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void spinFor(double seconds) {
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

ShellClient::ShellClient(const QString& name) : name_(name) {
    gnome::registerShellTypes();
    QDBusConnection connection = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_);
    for (const char* signal : {"Hit", "Left", "PointerInside", "MonitorsChanged"}) {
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
    return QDBusConnection(name_).call(message, QDBus::Block, 10000);
}

QDBusMessage ShellClient::setBarriers(const QList<gnome::ShellLine>& lines,
                                      const QList<gnome::ShellArea>& watches) {
    return call(QStringLiteral("SetBarriers"),
                {QVariant::fromValue(lines), QVariant::fromValue(watches)});
}

void ShellClient::disconnect() {
    if (connected_) {
        connected_ = false;
        QDBusConnection::disconnectFromBus(name_);
    }
}

void ShellClient::onSignal(const QDBusMessage& message) {
    received.push_back({message.member(), message.arguments()});
}

} // namespace quillmere::testing
