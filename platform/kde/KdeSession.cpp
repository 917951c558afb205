/*
 * Presents one KWinPlugin through the platform interfaces a session hands out. Screens are worked
 * out anew from the plugin's outputs at each read; zones go from a PluginTap through
 * PluginTaps::update, which shifts them into KWin's pixels. A push comes back through handlePush,
 * which asks the tap's filter whether to hold it or let it pass. The plugin's changed() signal
 * both notifies the display subscribers and runs update() again. Displays, taps and trust refer to
 * the plugin without owning it, so Impl holds it and must outlast the taps it gave out.
 */
#include "KdeSession.h"

#include "KWinOutputs.h"
#include "KWinPlugin.h"
#include "kwin-contract/KWinContract.h"
#include "platform/linux/LinuxDock.h"
#include "platform/linux/PlasmaPanels.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <QDBusMessage>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillmere::kde {
namespace {

platform::ModifierKeys modifierKeysOf(unsigned mask) {
    platform::ModifierKeys keys;
    if (mask & kwin::contract::shift) {
        keys.add(platform::ModifierKey::shift);
    }
    if (mask & kwin::contract::control) {
        keys.add(platform::ModifierKey::control);
    }
    if (mask & kwin::contract::alt) {
        keys.add(platform::ModifierKey::alt);
    }
    if (mask & kwin::contract::super) {
        keys.add(platform::ModifierKey::super);
    }
    return keys;
}

unsigned maskOf(platform::ModifierKey key) {
    switch (key) {
    case platform::ModifierKey::shift:
        return kwin::contract::shift;
    case platform::ModifierKey::control:
        return kwin::contract::control;
    case platform::ModifierKey::alt:
        return kwin::contract::alt;
    case platform::ModifierKey::super:
        return kwin::contract::super;
    }
    // Reached only by a value outside the enum; 0 is also what update() passes for no key.
    return 0;
}

class PluginTrust final : public platform::AccessibilityTrust {
public:
    explicit PluginTrust(const KWinPlugin& plugin) : plugin_(plugin) {}
    // Read from the plugin at each call, so trust follows the plugin's last answer with nothing to
    // refresh here.
    bool isProcessTrusted() const override { return plugin_.answers(); }
    platform::TrustGrant grant() const override { return platform::TrustGrant::kwinPlugin; }

private:
    const KWinPlugin& plugin_;
};

class OutputList final : public platform::DisplayList {
public:
    explicit OutputList(KWinPlugin& plugin) : plugin_(plugin) {
        // This class is no QObject, so the connection ends with the plugin and not with the list:
        // the list must live for as long as the plugin can emit changed().
        QObject::connect(&plugin, &KWinPlugin::changed, &plugin, [this] { subscribers_.notify(); });
    }
    std::vector<platform::ScreenDescription> screens() const override {
        return describeOutputs(plugin_.outputs()).screens;
    }
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override {
        return subscribers_.add(std::move(onChange));
    }
    // A Wayland client sees the pointer only over its own surfaces: KWin knows.
    std::optional<platform::ScreenDescription> screenUnderPointer() const override {
        const auto output = plugin_.pointerOutput();
        std::vector<platform::ScreenDescription> all = screens();
        // The index comes fresh from the plugin while the screens come from the last list read, so
        // the two can differ for a moment: index 2 with two screens gives nothing. A negative
        // index turns into a huge one and fails the same test.
        if (!output || std::size_t(*output) >= all.size()) {
            return std::nullopt;
        }
        return std::move(all[std::size_t(*output)]);
    }

private:
    KWinPlugin& plugin_;
    platform::Subscribers subscribers_;
};

// One tap at a time holds the zones; the last one made wins.
class PluginTaps final : public platform::EventTapFactory {
public:
    explicit PluginTaps(KWinPlugin& plugin) : plugin_(plugin) {
        plugin_.onPushed = [this](std::uint32_t push, double x, double y, unsigned modifiers) {
            handlePush(push, x, y, modifiers);
        };
    }
    // The callback holds this object's address and must not stay behind in the plugin.
    ~PluginTaps() override { plugin_.onPushed = nullptr; }

    std::unique_ptr<platform::EventTap> create(platform::TapHandlers handlers) override;

    // Owned by the PluginTap and only watched from here through tap_, so a destroyed tap drops out
    // without having to sign off.
    struct State {
        platform::TapHandlers handlers;
        std::vector<TriggerZone> zones;
        bool enabled = true;
    };
    // Works out the whole wanted state from the current tap each time, so it can be called after
    // any change; setZones drops repeats the plugin has already accepted.
    void update() {
        const auto live = tap_.lock();
        if (!live || !live->enabled) {
            // An empty list makes the plugin let go of the zones it holds for us.
            plugin_.setZones({}, 0);
            return;
        }
        const KWinArrangement arrangement = describeOutputs(plugin_.outputs());
        // The key the filter lets pushes through with: the plugin does so at once.
        const auto key = live->handlers.unlockKey;
        plugin_.setZones(pluginZones(live->zones, arrangement.originX, arrangement.originY),
                         key ? maskOf(*key) : 0);
    }

private:
    void handlePush(std::uint32_t push, double x, double y, unsigned modifiers) {
        // The lock also keeps the handlers alive while the filter runs, even if the filter
        // destroys its own tap.
        const auto live = tap_.lock();
        if (!live || !live->enabled || !live->handlers.filter) {
            return;
        }
        const KWinArrangement arrangement = describeOutputs(plugin_.outputs());
        // With the primary's corner at 1920, 0 in KWin's pixels, a push at 2000, 5 reaches the
        // filter as 80, 5.
        const platform::PointerEvent event{{x - arrangement.originX, y - arrangement.originY},
                                           modifierKeysOf(modifiers)};
        // Nothing back: the push may pass. A location: the plugin holds it already.
        if (!live->handlers.filter(event)) {
            plugin_.release(push);
        }
    }

    KWinPlugin& plugin_;
    std::weak_ptr<State> tap_;
};

// Changes its own state, then lets PluginTaps decide what to send. If a newer tap has been made,
// update() reads that one's state and the change here has no effect on the plugin. Must not
// outlive the PluginTaps it refers to.
class PluginTap final : public platform::EventTap {
public:
    PluginTap(PluginTaps& taps, std::shared_ptr<PluginTaps::State> state)
        : taps_(taps), state_(std::move(state)) {}
    ~PluginTap() override {
        // Must come before update(): while the state still exists, tap_ would lock and the zones
        // of this dying tap would be sent once more instead of being let go.
        state_.reset();
        taps_.update();
    }
    void setEnabled(bool enabled) override {
        state_->enabled = enabled;
        taps_.update();
    }
    void setZones(std::span<const TriggerZone> zones) override {
        state_->zones.assign(zones.begin(), zones.end());
        taps_.update();
    }

private:
    PluginTaps& taps_;
    std::shared_ptr<PluginTaps::State> state_;
};

std::unique_ptr<platform::EventTap> PluginTaps::create(platform::TapHandlers handlers) {
    // No tap without trust: the caller gets null and has to ask again once the plugin answers.
    if (!plugin_.answers()) {
        return nullptr;
    }
    auto state = std::make_shared<State>();
    state->handlers = std::move(handlers);
    // From here on update() and handlePush() see only the new tap. The older one keeps its state
    // but is no longer looked at.
    tap_ = state;
    return std::make_unique<PluginTap>(*this, std::move(state));
}

} // namespace

class KdeSession::Impl {
public:
    // OutputList connects to changed() in its constructor, before the connection below, so display
    // subscribers hear of new outputs before the zones are sent again.
    Impl(QDBusConnection bus, std::string executablePath)
        : plugin(bus), displays(plugin), taps(plugin), trust(plugin),
          loginItem(executablePath.empty() ? desktop::runningExecutablePath()
                                           : std::move(executablePath)) {
        dock.addSource(std::make_unique<desktop::PlasmaPanels>());
        // New outputs move the origin: the zones follow in KWin's pixels.
        QObject::connect(&plugin, &KWinPlugin::changed, &plugin, [this] { taps.update(); });
    }

    // Declared first, so built first and destroyed last: the members below take a reference to it,
    // and ~PluginTaps still writes to it.
    KWinPlugin plugin;
    OutputList displays;
    PluginTaps taps;
    PluginTrust trust;
    desktop::LinuxDock dock;
    desktop::XdgAutostartLoginItem loginItem;
};

std::unique_ptr<KdeSession> KdeSession::open(platform::MainQueue&, QDBusConnection bus,
                                             std::string executablePath) {
    if (!bus.isConnected()) {
        return nullptr;
    }
    // KWin's own name on the bus: without it this is no Plasma session.
    const QDBusMessage ping = bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/KWin"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
    // A name without an owner or a timeout comes back as something other than a reply.
    if (ping.type() != QDBusMessage::ReplyMessage) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(bus, std::move(executablePath));
    // Only after Impl is built, so that its listeners hear the first changed(); it waits, so trust
    // and displays are known when the session is returned.
    impl->plugin.readNow();
    return std::unique_ptr<KdeSession>(new KdeSession(std::move(impl)));
}

KdeSession::KdeSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the whole Impl to delete it, and the header only declares
// it.
KdeSession::~KdeSession() = default;

// This and the references below are valid for as long as the session lives.
platform::DisplayList& KdeSession::displays() {
    return impl_->displays;
}
platform::EventTapFactory& KdeSession::taps() {
    return impl_->taps;
}
platform::AccessibilityTrust& KdeSession::trust() {
    return impl_->trust;
}
platform::Dock& KdeSession::dock() {
    return impl_->dock;
}
platform::LoginItem& KdeSession::loginItem() {
    return impl_->loginItem;
}
KWinPlugin& KdeSession::plugin() {
    return impl_->plugin;
}

} // namespace quillmere::kde
