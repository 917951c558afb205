#pragma once

#include "CFOwned.h"
#include "platform/EventTap.h"

namespace quillmere::macos {

// A session event tap on pointer movement whose source runs on the main run
// loop, so the filter runs on the main thread.
class MacEventTap final : public platform::EventTap {
public:
    // Nothing when the system refuses the tap (no accessibility permission).
    static std::unique_ptr<MacEventTap> install(platform::PointerFilter filter);
    ~MacEventTap() override;
    MacEventTap(const MacEventTap&) = delete;
    MacEventTap& operator=(const MacEventTap&) = delete;

    void setEnabled(bool enabled) override;
    // The filter moves each event itself; the system needs no zones.
    void setZones(std::span<const TriggerZone>) override {}

private:
    explicit MacEventTap(platform::PointerFilter filter) : filter_(std::move(filter)) {}

    // The tap's user info: it stays where it is until the port is gone.
    platform::PointerFilter filter_;
    CFOwned<CFMachPortRef> port_;
    CFOwned<CFRunLoopSourceRef> source_;
};

class MacEventTapFactory final : public platform::EventTapFactory {
public:
    std::unique_ptr<platform::EventTap> create(platform::PointerFilter filter) override;
};

} // namespace quillmere::macos
