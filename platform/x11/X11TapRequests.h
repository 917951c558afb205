#pragma once

#include "TapRequests.h"
#include "X11Connection.h"

namespace quillmere::x11 {

// The tap's requests on the backend's X connection. Each goes out at once:
// they are few, and the pointer must not wait for a later flush.
class X11TapRequests final : public PointerRequests,
                             public BarrierRequests,
                             public SelectionRequests,
                             public ShieldRequests {
public:
    explicit X11TapRequests(X11Connection& connection);

    // The XKB event code, -1 without XKB.
    int xkbEventType() const { return xkbEventType_; }

    std::optional<PointerState> queryPointer() override;
    void warpPointer(desktop::PixelPoint to) override;

    XResource createBarrier(const desktop::BarrierLine& line) override;
    void destroyBarrier(XResource barrier) override;
    void releaseBarrier(int deviceId, XResource barrier, std::uint32_t eventId) override;

    void select(const TapEvents& events) override;

    XResource createShield(const desktop::PixelRect& rect) override;
    void destroyShield(XResource shield) override;
    void showShield(XResource shield) override;
    void hideShield(XResource shield) override;
    void raiseShield(XResource shield) override;

private:
    X11Connection& connection_;
    int xkbEventType_ = -1;
};

} // namespace quillmere::x11
