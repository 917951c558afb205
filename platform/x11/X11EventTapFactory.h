#pragma once

#include "BarrierHitSequences.h"
#include "GuardedTap.h"
#include "PointerNudge.h"
#include "TapEventSelection.h"
#include "X11Connection.h"
#include "X11DisplayList.h"
#include "X11TapRequests.h"
#include "platform/EventTap.h"
#include "platform/MainQueue.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere::x11 {

// Taps that keep the pointer out of their zones with pointer barriers (for
// relative motion) and shields over the zones (for everything else). See
// X11EventTapFactory.cpp for how the parts work together.
class X11EventTapFactory final : public platform::EventTapFactory {
public:
    X11EventTapFactory(X11Connection& connection, const X11DisplayList& displays,
                       platform::MainQueue& queue, bool trusted);
    ~X11EventTapFactory() override;

    std::unique_ptr<platform::EventTap> create(platform::TapHandlers handlers) override;

    // XInput events from the session's event loop.
    void handle(const XGenericEventCookie& cookie);
    // Core and XKB events from the session's event loop.
    void handle(const XEvent& event);

    // Barriers and shields standing now, in root coordinates.
    std::vector<desktop::BarrierLine> standingBarriers() const;
    std::vector<desktop::PixelRect> standingShields() const;

private:
    friend class X11EventTap;

    void layOut(GuardedTap& tap);
    void removeBarriers(GuardedTap& tap);
    void updateSelection();
    void handleBarrierHit(const XIBarrierEvent& event);
    void lookAt(const PointerState& pointer);
    // Lifts the barriers of taps whose unlock key is held, and sets them up again.
    void standAsideWhileUnlocked(unsigned int modifiers);
    void modifiersChanged(unsigned int modifiers);
    void askHeldSequencesAgain(unsigned int modifiers);
    void release(const HitSequence& sequence);
    void setLifted(bool lifted);
    void raiseShieldsSoon();
    std::shared_ptr<GuardedTap> ownerOf(XResource barrier,
                                        desktop::BarrierLine* line = nullptr) const;
    std::vector<std::shared_ptr<GuardedTap>> activeTaps() const;

    X11Connection& connection_;
    const X11DisplayList& displays_;
    platform::MainQueue& queue_;
    bool trusted_;
    X11TapRequests requests_;
    TapEventSelection selection_{requests_};
    BarrierHitSequences sequences_;
    PointerNudge nudge_{requests_};
    std::vector<std::weak_ptr<GuardedTap>> taps_;
    bool raiseScheduled_ = false;
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

} // namespace quillmere::x11
