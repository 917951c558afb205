/*
 * Builds the GNOME side of the platform interfaces on one D-Bus connection and wires its parts
 * together. Hits and pointer reports go from the connection to the tap factory; availability and
 * monitor changes lead to a new layout and a new reading of the work areas; the display list in
 * turn asks the connection where the pointer is. open() constructs all of it and gives it up when
 * the bus or the display configuration does not answer. The accessors return references into Impl,
 * which last as long as the session.
 */
#include "GnomeSession.h"

#include "GnomeDisplayList.h"
#include "GnomeEventTapFactory.h"
#include "ShellConnection.h"
#include "platform/linux/DashToPanel.h"
#include "platform/linux/LinuxDock.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <cstdio>

namespace quillmere::gnome {
namespace {

// Trust here means that the extension answers. It is asked of the connection on each call and not
// stored, so it cannot lag behind.
class ExtensionTrust final : public platform::AccessibilityTrust {
public:
    explicit ExtensionTrust(const ShellConnection& connection) : connection_(connection) {}
    bool isProcessTrusted() const override { return connection_.answers(); }
    platform::TrustGrant grant() const override { return platform::TrustGrant::shellExtension; }

private:
    const ShellConnection& connection_;
};

} // namespace

class GnomeSession::Impl {
public:
    Impl(platform::MainQueue& queue, QDBusConnection bus, std::string executablePath)
        : connection(bus), displays(bus), taps(connection, displays.arrangement(), queue),
          trust(connection), loginItem(executablePath.empty() ? desktop::runningExecutablePath()
                                                              : std::move(executablePath)) {
        // The names are gathered when the source asks for them, so they follow the current
        // monitors.
        dock.addSource(std::make_unique<desktop::DashToPanel>([this] {
            std::vector<desktop::ShellMonitorName> names;
            for (const ShellMonitor& m : displays.monitors()) {
                names.push_back({m.connector, m.identity.vendor, m.identity.serial, m.isPrimary});
            }
            return names;
        }));
        QObject::connect(&connection, &ShellConnection::availabilityChanged, &connection, [this] {
            if (connection.answers()) {
                // Comes before announce(), so that a subscriber who then tries to make a tap is no
                // longer turned away by an old refusal.
                taps.startOver();
            }
            readWorkAreas();
            displays.announce();
        });
        QObject::connect(&connection, &ShellConnection::vacated, &connection,
                         [this] { taps.handleVacated(); });
        // The guard reads the taps' refusal along with the displays: it cannot
        // make a tap while another program holds the barriers.
        taps.onHeldByAnotherChanged = [this] {
            std::fputs(taps.heldByAnother()
                           ? "Quillmere: another program holds the pointer barriers of Quillmere's "
                             "GNOME Shell extension, so nothing is guarded until it lets them go\n"
                           : "Quillmere: the pointer barriers of Quillmere's GNOME Shell extension "
                             "are free again\n",
                       stderr);
            // The factory sets its flag before it calls this, so the subscribers already find the
            // new state.
            displays.announce();
        };
        // The extension drops lines that a new arrangement leaves off the
        // edges; the work areas may have changed as well.
        connection.onMonitorsChanged = [this] {
            taps.sendAgain();
            readWorkAreas();
        };
        connection.onHit = [this](const ShellHit& hit) { taps.handleHit(hit); };
        connection.onLeft = [this](unsigned barrier, unsigned modifiers) {
            taps.handleLeft(barrier, modifiers);
        };
        connection.onModifiersChanged = [this](unsigned modifiers) {
            taps.handleModifiersChanged(modifiers);
        };
        connection.onPointerInside = [this](const ShellPointerReport& report) {
            taps.handlePointerInside(report);
        };
        displays.setPointerSource([this] { return connection.pointerMonitor(); });
        // The first reading; later ones follow only from changes in the shell.
        readWorkAreas();
    }
    // The connection is destroyed after the taps and displays, so these callbacks are cut first; a
    // report during teardown would otherwise reach objects that are gone.
    ~Impl() {
        displays.setPointerSource(nullptr);
        connection.onMonitorsChanged = nullptr;
        connection.onHit = nullptr;
        connection.onLeft = nullptr;
        connection.onModifiersChanged = nullptr;
        connection.onPointerInside = nullptr;
    }

    void readWorkAreas() {
        connection.getWorkAreas(
            [this, alive = std::weak_ptr<bool>(lifetime)](std::optional<QList<ShellArea>> areas) {
                // The answer can arrive after this object is destroyed, and then nothing here may
                // be touched.
                if (!alive.lock()) {
                    return;
                }
                std::vector<desktop::PixelRect> rects;
                // A missing answer counts as an empty list, which clears areas set earlier.
                for (const ShellArea& a : areas.value_or(QList<ShellArea>())) {
                    rects.push_back({a.x, a.y, a.width, a.height});
                }
                displays.setWorkAreas(std::move(rects));
            });
    }

    // The order of these members matters: taps and trust are built from the ones above them.
    // Destruction runs in reverse, so the taps' destructor can still clear its barriers through
    // the connection.
    ShellConnection connection;
    GnomeDisplayList displays;
    GnomeEventTapFactory taps;
    ExtensionTrust trust;
    desktop::LinuxDock dock;
    desktop::XdgAutostartLoginItem loginItem;
    // Declared last and so destroyed first, which makes late answers find it expired.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

std::unique_ptr<GnomeSession> GnomeSession::open(platform::MainQueue& queue, QDBusConnection bus,
                                                 std::string executablePath) {
    // Checked first, before Impl makes a blocking call on the bus.
    if (!bus.isConnected()) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(queue, bus, std::move(executablePath));
    // Already settled here, because the display list reads the state in its constructor. On
    // failure impl is destroyed on return.
    if (!impl->displays.answered()) {
        return nullptr;
    }
    return std::unique_ptr<GnomeSession>(new GnomeSession(std::move(impl)));
}

GnomeSession::GnomeSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defaulted here because deleting Impl needs its full definition.
GnomeSession::~GnomeSession() = default;

platform::DisplayList& GnomeSession::displays() {
    return impl_->displays;
}

platform::EventTapFactory& GnomeSession::taps() {
    return impl_->taps;
}

platform::AccessibilityTrust& GnomeSession::trust() {
    return impl_->trust;
}

platform::Dock& GnomeSession::dock() {
    return impl_->dock;
}

platform::LoginItem& GnomeSession::loginItem() {
    return impl_->loginItem;
}

ShellConnection& GnomeSession::shell() {
    return impl_->connection;
}

// The same object as taps(), by its concrete type.
GnomeEventTapFactory& GnomeSession::tapFactory() {
    return impl_->taps;
}

} // namespace quillmere::gnome
