#pragma once

#include "CFOwned.h"
#include "platform/EventTap.h"

#include <ApplicationServices/ApplicationServices.h>

namespace quillmere::macos {

// A session event tap on pointer movement whose source runs on the main run
// loop, so the filter runs on the main thread.
class MacEventTap final : public platform::EventTap {
public:
    // Nothing when the system refuses the tap (no accessibility permission).
    static std::unique_ptr<MacEventTap> install(platform::TapHandlers handlers);
    ~MacEventTap() override;
    MacEventTap(const MacEventTap&) = delete;
    MacEventTap& operator=(const MacEventTap&) = delete;

    void setEnabled(bool enabled) override;
    // The filter moves each event itself; the system needs no zones.
    void setZones(std::span<const TriggerZone>) override {}

private:
    explicit MacEventTap(platform::TapHandlers handlers) : handlers_(std::move(handlers)) {}

    // The tap's user info: it stays where it is until the port is gone.
    platform::TapHandlers handlers_;
    CFOwned<CFMachPortRef> port_;
    CFOwned<CFRunLoopSourceRef> source_;
};

// The modifier keys of an event's flags: Option is Alt, Command is Super.
platform::ModifierKeys modifierKeysOf(CGEventFlags flags);

class MacEventTapFactory final : public platform::EventTapFactory {
public:
    std::unique_ptr<platform::EventTap> create(platform::TapHandlers handlers) override;
};

} // namespace quillmere::macos
