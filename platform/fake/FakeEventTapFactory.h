#pragma once

#include "platform/EventTap.h"

#include <memory>
#include <optional>
#include <vector>

namespace quillmere::fake {

class FakeEventTapFactory;

class FakeEventTap final : public platform::EventTap {
public:
    FakeEventTap(FakeEventTapFactory& factory, platform::TapHandlers handlers);
    ~FakeEventTap() override;
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    void setZones(std::span<const TriggerZone> zones) override {
        zones_.assign(zones.begin(), zones.end());
    }

    bool isEnabled() const { return enabled_; }
    const std::vector<TriggerZone>& zones() const { return zones_; }
    const std::optional<platform::ModifierKey>& unlockKey() const { return handlers_.unlockKey; }
    // Passes an event through the filter as the system would while enabled.
    std::optional<Point> deliver(const platform::PointerEvent& event) {
        return handlers_.filter(event);
    }
    // Turns delivery off as the system does to a slow tap, and says so.
    void disableBySystem() {
        enabled_ = false;
        if (handlers_.onDisabledBySystem) {
            handlers_.onDisabledBySystem();
        }
    }

private:
    FakeEventTapFactory& factory_;
    platform::TapHandlers handlers_;
    bool enabled_ = true;
    std::vector<TriggerZone> zones_;
};

class FakeEventTapFactory final : public platform::EventTapFactory {
public:
    std::unique_ptr<platform::EventTap> create(platform::TapHandlers handlers) override;

    bool refusesTaps = false;
    int createdCount = 0;

    // The live tap, or null; tests never hold more than one.
    FakeEventTap* liveTap() const { return live_.empty() ? nullptr : live_.back(); }
    std::size_t liveCount() const { return live_.size(); }
    // Delivers a movement to the live tap; nothing when there is none or it is disabled.
    std::optional<Point> move(Point location, platform::ModifierKeys modifiers = {});

private:
    friend class FakeEventTap;
    std::vector<FakeEventTap*> live_;
};

} // namespace quillmere::fake
