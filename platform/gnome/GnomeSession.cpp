#include "GnomeSession.h"

#include "GnomeDisplayList.h"
#include "GnomeEventTapFactory.h"
#include "ShellConnection.h"
#include "platform/linux/LinuxDock.h"
#include "platform/linux/XdgAutostartLoginItem.h"

namespace quillmere::gnome {
namespace {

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
    Impl(QDBusConnection bus, std::string executablePath)
        : connection(bus), displays(bus), taps(connection, displays), trust(connection),
          loginItem(executablePath.empty() ? desktop::runningExecutablePath()
                                           : std::move(executablePath)) {
        connection.onAvailabilityChanged = [this] {
            if (connection.answers()) {
                taps.layOutAgain();
            }
            readWorkAreas();
            displays.announce();
        };
        // The extension drops lines that a new arrangement leaves off the
        // edges; the work areas may have changed as well.
        connection.onMonitorsChanged = [this] {
            taps.layOutAgain();
            readWorkAreas();
        };
        readWorkAreas();
    }
    ~Impl() {
        connection.onAvailabilityChanged = nullptr;
        connection.onMonitorsChanged = nullptr;
    }

    void readWorkAreas() {
        connection.getWorkAreas(
            [this, alive = std::weak_ptr<bool>(lifetime)](std::optional<QList<ShellArea>> areas) {
                if (!alive.lock()) {
                    return;
                }
                std::vector<desktop::PixelRect> rects;
                for (const ShellArea& a : areas.value_or(QList<ShellArea>())) {
                    rects.push_back({a.x, a.y, a.width, a.height});
                }
                displays.setWorkAreas(std::move(rects));
            });
    }

    ShellConnection connection;
    GnomeDisplayList displays;
    GnomeEventTapFactory taps;
    ExtensionTrust trust;
    desktop::LinuxDock dock;
    desktop::XdgAutostartLoginItem loginItem;
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};

std::unique_ptr<GnomeSession> GnomeSession::open(QDBusConnection bus, std::string executablePath) {
    if (!bus.isConnected()) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(bus, std::move(executablePath));
    if (!impl->displays.answered()) {
        return nullptr;
    }
    return std::unique_ptr<GnomeSession>(new GnomeSession(std::move(impl)));
}

GnomeSession::GnomeSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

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

GnomeEventTapFactory& GnomeSession::tapFactory() {
    return impl_->taps;
}

} // namespace quillmere::gnome
