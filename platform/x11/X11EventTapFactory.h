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

// Motion is looked at once per interval rather than at every event, which
// would cost a round trip per event: barriers stop mice and touchpads on
// their own, so the look serves the unlock state and absolute devices. Within
// nearZoneDistance of a zone it comes sooner.
inline constexpr double motionCheckInterval = 1.0 / 20;
inline constexpr double nearZoneCheckInterval = 1.0 / 60;
inline constexpr double nearZoneDistance = 200;
// Warps by other programs make no input events; they are looked for this often.
inline constexpr double warpCheckInterval = 0.25;

// Alt, Control, Shift and Super as the filter's flag bits.
std::uint64_t eventFlagsOf(unsigned int modifierMask);

// Taps that keep the pointer out of their zones:
//  - pointer barriers around every zone stop relative motion (mice,
//    touchpads) before it gets in; each hit sequence (one XInput event id)
//    asks the filter once, and a "pass" (the unlock key) releases the barrier
//    for that sequence;
//  - after raw motion the pointer's location and modifiers go through the
//    filter, and a new location is a warp: this moves out what barriers let
//    through (absolute devices: tablets, remote desktops, virtual machines)
//    and keeps the filter's unlock state current. It happens once per
//    motionCheckInterval (nearZoneCheckInterval near a zone, unless the
//    pointer only pushes against a barrier), with raw motion and barrier
//    hits unselected in between so that a fast mouse does not wake the
//    process for every event (a hit sequence that starts meanwhile is found
//    at its next hit); while the pointer keeps moving it is simply looked at
//    again, and the events are listened to once it stands. After a look that
//    moved the pointer, the next motion is looked at in the next loop turn,
//    so that runaway blocking can still trip the guard's limit;
//  - warps by other programs make no input events, so while a tap is on and
//    nothing else looked, the pointer is looked at every warpCheckInterval;
//    a location that changed since the last look counts as a movement.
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
    void setQuiet(bool quiet);
    void applySelection();
    void handleBarrierHit(const XIBarrierEvent& event);
    void handleBarrierLeave(const XIBarrierEvent& event);
    void scheduleCheck();
    double checkInterval() const;
    void checkMotion(bool sawMotion);
    // Whether the pointer stood elsewhere than at the last look.
    bool checkPointer(bool deviceMoved);
    void release(const Sequence& sequence);
    std::vector<std::shared_ptr<TapState>> activeTaps() const;

    X11Connection& connection_;
    const X11DisplayList& displays_;
    platform::MainQueue& queue_;
    bool trusted_;
    std::vector<std::weak_ptr<TapState>> taps_;
    std::vector<Sequence> sequences_;
    bool selected_ = false;
    bool quiet_ = false; // neither raw motion nor barrier hits until the next look
    bool checkScheduled_ = false;
    bool lastCheckBlocked_ = false;
    bool nearZone_ = false; // at the last look
    std::unique_ptr<platform::RepeatingTimer> warpCheck_;
    std::optional<PixelPoint> lastChecked_; // root coordinates
    double lastCheckAt_ = 0;
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

} // namespace quillmere::x11
