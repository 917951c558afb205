#pragma once

#include "BarrierLayout.h"
#include "X11Connection.h"
#include "X11DisplayList.h"
#include "platform/EventTap.h"
#include "platform/MainQueue.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xfixes.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere::x11 {

// The event type the filter sees for every pointer movement.
inline constexpr std::uint32_t pointerMovedEventType = 5;

inline constexpr double warpCheckInterval = 0.1;

// Alt, Control, Shift and Super as the filter's flag bits.
std::uint64_t eventFlagsOf(unsigned int modifierMask);

// Taps that keep the pointer out of their zones in two ways:
//  - pointer barriers around every zone stop relative motion before it gets
//    in; each hit sequence (one XInput event id) asks the filter once, and a
//    "pass" (the unlock key) releases the barrier for that sequence;
//  - after raw motion, once per event-loop turn, the pointer's location and
//    modifiers go through the filter, and a new location is a warp. This
//    catches what barriers let through (tablets, remote desktops, virtual
//    machines) and keeps the filter's unlock state current;
//  - warps by other programs make no raw motion, so while a tap is on the
//    pointer is also looked at every warpCheckInterval, and a location that
//    changed since the last look counts as a movement.
class X11EventTapFactory final : public platform::EventTapFactory {
public:
    X11EventTapFactory(X11Connection& connection, const X11DisplayList& displays,
                       platform::MainQueue& queue, bool trusted);
    ~X11EventTapFactory() override;

    std::unique_ptr<platform::EventTap> create(platform::PointerFilter filter) override;

    // XInput events from the session's event loop.
    void handle(const XGenericEventCookie& cookie);

    // Barriers standing now, in root coordinates.
    std::vector<BarrierLine> standingBarriers() const;

    struct TapState;

private:
    friend class X11EventTap;
    struct Sequence;

    void rebuildBarriers(TapState& tap);
    void removeBarriers(TapState& tap);
    void updateSelection();
    void handleBarrierHit(const XIBarrierEvent& event);
    void handleBarrierLeave(const XIBarrierEvent& event);
    void scheduleCheck();
    void checkPointer(bool deviceMoved);
    void release(const Sequence& sequence);
    std::vector<std::shared_ptr<TapState>> activeTaps() const;

    X11Connection& connection_;
    const X11DisplayList& displays_;
    platform::MainQueue& queue_;
    bool trusted_;
    std::vector<std::weak_ptr<TapState>> taps_;
    std::vector<Sequence> sequences_;
    bool selected_ = false;
    bool checkScheduled_ = false;
    std::unique_ptr<platform::RepeatingTimer> warpCheck_;
    std::optional<PixelPoint> lastChecked_; // root coordinates
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

} // namespace quillmere::x11
