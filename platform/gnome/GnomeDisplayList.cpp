/*
 * Turns Mutter's GetCurrentState reply into monitors with frames in logical pixels and keeps them
 * current. The constructor reads the state with a blocking call, while each later MonitorsChanged
 * starts an asynchronous read that ends in accept(). The arrangement is derived from two inputs,
 * the monitors and the shell's work areas, and is rebuilt through describeMonitors whenever either
 * is replaced. Subscribers are told only after the rebuild, so what they read back is already the
 * new arrangement.
 */
#include "GnomeDisplayList.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <cmath>
#include <map>
#include <tuple>

namespace quillmere::gnome {
namespace {

const QString displayConfigService = QStringLiteral("org.gnome.Mutter.DisplayConfig");
const QString displayConfigPath = QStringLiteral("/org/gnome/Mutter/DisplayConfig");
// The longest the constructor may hold up its thread; the asynchronous reads do not use it.
constexpr int readTimeoutMs = 2000;
constexpr unsigned logicalLayoutMode = 1;

using MonitorKey = std::tuple<QString, QString, QString, QString>;

// The size is that of the current mode, before rotation and scale. It stays 0 by 0 when no mode is
// current, and parseCurrentState leaves such a monitor out.
struct Monitor {
    desktop::MonitorIdentity identity;
    QString connector;
    int width = 0;
    int height = 0;
    bool isBuiltIn = false;
};

// Extraction moves the argument's read position, so the strings must be taken in wire order, and
// the caller goes on right behind the structure.
MonitorKey readKey(const QDBusArgument& argument) {
    QString connector, vendor, product, serial;
    argument.beginStructure();
    argument >> connector >> vendor >> product >> serial;
    argument.endStructure();
    return {connector, vendor, product, serial};
}

std::map<MonitorKey, Monitor> readMonitors(const QDBusArgument& argument) {
    std::map<MonitorKey, Monitor> monitors;
    argument.beginArray();
    while (!argument.atEnd()) {
        argument.beginStructure();
        const MonitorKey key = readKey(argument);
        Monitor monitor;
        monitor.connector = std::get<0>(key);
        monitor.identity = {std::get<1>(key).toStdString(), std::get<2>(key).toStdString(),
                            std::get<3>(key).toStdString()};
        argument.beginArray();
        while (!argument.atEnd()) {
            QString id;
            int width = 0;
            int height = 0;
            double refresh = 0;
            double preferredScale = 0;
            QList<double> scales;
            QVariantMap properties;
            argument.beginStructure();
            argument >> id >> width >> height >> refresh >> preferredScale >> scales >> properties;
            argument.endStructure();
            // A mode without the property reads as false, so a monitor that is switched off keeps
            // its zero size.
            if (properties.value(QStringLiteral("is-current")).toBool()) {
                monitor.width = width;
                monitor.height = height;
            }
        }
        argument.endArray();
        QVariantMap properties;
        argument >> properties;
        argument.endStructure();
        monitor.isBuiltIn = properties.value(QStringLiteral("is-builtin")).toBool();
        monitors[key] = monitor;
    }
    argument.endArray();
    return monitors;
}

} // namespace

// Joins the reply's two lists by monitor key: the physical monitors give identity and mode size,
// the logical ones position, scale and rotation. An error, a timeout or another signature gives an
// empty list. That check has to come before arguments 1 to 3 are indexed, because only a reply of
// this shape is sure to have them.
std::vector<ShellMonitor> parseCurrentState(const QDBusMessage& reply) {
    std::vector<ShellMonitor> result;
    const QVariantList arguments = reply.arguments();
    // Qt reads a structure of another signature past the end of what it holds.
    if (reply.type() != QDBusMessage::ReplyMessage ||
        reply.signature() !=
            QLatin1String("ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv}")) {
        return result;
    }
    const std::map<MonitorKey, Monitor> monitors =
        readMonitors(arguments[1].value<QDBusArgument>());
    QVariantMap properties;
    arguments[3].value<QDBusArgument>() >> properties;
    // A reply that does not name its layout mode counts as logical, since that is the default
    // handed to value().
    const bool logical =
        properties.value(QStringLiteral("layout-mode"), logicalLayoutMode).toUInt() ==
        logicalLayoutMode;

    const QDBusArgument logicalMonitors = arguments[2].value<QDBusArgument>();
    logicalMonitors.beginArray();
    while (!logicalMonitors.atEnd()) {
        int x = 0;
        int y = 0;
        double scale = 1;
        unsigned transform = 0;
        bool primary = false;
        std::vector<MonitorKey> keys;
        QVariantMap logicalProperties;
        logicalMonitors.beginStructure();
        logicalMonitors >> x >> y >> scale >> transform >> primary;
        logicalMonitors.beginArray();
        while (!logicalMonitors.atEnd()) {
            keys.push_back(readKey(logicalMonitors));
        }
        logicalMonitors.endArray();
        logicalMonitors >> logicalProperties;
        logicalMonitors.endStructure();

        // The structure has been read to its end by now, so skipping a logical monitor leaves the
        // position right for the next one.
        const auto found = keys.empty() ? monitors.end() : monitors.find(keys.front());
        if (found == monitors.end() || found->second.width <= 0) {
            continue;
        }
        const Monitor& monitor = found->second;
        // Odd transforms turn the monitor by a quarter.
        const bool turned = transform % 2 == 1;
        double width = turned ? monitor.height : monitor.width;
        double height = turned ? monitor.width : monitor.height;
        // A 3840x2160 monitor with transform 1 and scale 1.5 is first turned to 2160x3840 and then
        // becomes 1440x2560. Rounding waits until the end: 2560 / 1.5 is 1706.67 and gives 1707. A
        // scale of zero or below is not divided by.
        if (logical && scale > 0) {
            width /= scale;
            height /= scale;
        }
        result.push_back(
            {monitor.connector.toStdString(),
             monitor.identity,
             monitor.isBuiltIn,
             primary,
             {x, y, static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))},
             scale});
    }
    logicalMonitors.endArray();
    return result;
}

GnomeDisplayList::GnomeDisplayList(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // Connected before the first read, so that a change during that read still brings a signal and
    // a fresh reading.
    bus_.connect(displayConfigService, displayConfigPath, displayConfigService,
                 QStringLiteral("MonitorsChanged"), this, SLOT(handleMonitorsChanged()));
    const QDBusMessage reply = bus_.call(currentStateCall(), QDBus::Block, readTimeoutMs);
    answered_ = reply.type() == QDBusMessage::ReplyMessage;
    monitors_ = parseCurrentState(reply);
    arrangement_ = describeMonitors(monitors_, workAreas_);
}

QDBusMessage GnomeDisplayList::currentStateCall() const {
    return QDBusMessage::createMethodCall(displayConfigService, displayConfigPath,
                                          displayConfigService, QStringLiteral("GetCurrentState"));
}

std::unique_ptr<platform::Subscription>
GnomeDisplayList::subscribe(std::function<void()> onChange) {
    return subscribers_.add(std::move(onChange));
}

void GnomeDisplayList::handleMonitorsChanged() {
    // Only the latest reading counts when changes come quickly.
    const unsigned request = ++pending_;
    // The watcher is a child of this object, which is also the context of the connection, so no
    // answer is delivered after the list is gone.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(currentStateCall()), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                // Two quick signals make requests 1 and 2; when the answer to 1 arrives, pending_
                // is already 2 and the answer is dropped.
                if (request == pending_) {
                    accept(finished->reply());
                }
            });
}

// A failed reading empties the monitors rather than keeping the old ones, and subscribers are told
// even when nothing differs.
void GnomeDisplayList::accept(const QDBusMessage& reply) {
    answered_ = reply.type() == QDBusMessage::ReplyMessage;
    monitors_ = parseCurrentState(reply);
    arrangement_ = describeMonitors(monitors_, workAreas_);
    announce();
}

void GnomeDisplayList::setWorkAreas(std::vector<desktop::PixelRect> areas) {
    // The areas are asked for again after each change in the shell, so the same answer can come
    // repeatedly and must not wake the subscribers.
    if (areas == workAreas_) {
        return;
    }
    workAreas_ = std::move(areas);
    arrangement_ = describeMonitors(monitors_, workAreas_);
    announce();
}

// The pointer source gives the shell's monitor index, which is matched against each screen's own
// index, not its place in the list. Without a source, or when no screen has that index, the result
// is empty.
std::optional<platform::ScreenDescription> GnomeDisplayList::screenUnderPointer() const {
    const auto monitor = pointerSource_ ? pointerSource_() : std::nullopt;
    if (!monitor) {
        return std::nullopt;
    }
    for (const platform::ScreenDescription& screen : arrangement_.screens) {
        if (screen.monitor == *monitor) {
            return screen;
        }
    }
    return std::nullopt;
}

void GnomeDisplayList::announce() {
    subscribers_.notify();
}

} // namespace quillmere::gnome
