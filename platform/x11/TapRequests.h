#pragma once

#include "platform/linux/BarrierLayout.h"

#include <cstdint>
#include <optional>

// The few X requests each part of the tap makes, one interface per part, so
// that each part can be tested on a fake server.
namespace quillmere::x11 {

using XResource = unsigned long; // a barrier's or a window's XID

struct PointerState {
    desktop::PixelPoint at;     // root coordinates
    unsigned int modifiers = 0; // X modifier mask
    friend bool operator==(const PointerState&, const PointerState&) = default;
};

class PointerRequests {
public:
    virtual ~PointerRequests() = default;
    virtual std::optional<PointerState> queryPointer() = 0;
    virtual void warpPointer(desktop::PixelPoint to) = 0;
};

class BarrierRequests {
public:
    virtual ~BarrierRequests() = default;
    virtual XResource createBarrier(const desktop::BarrierLine& line) = 0;
    virtual void destroyBarrier(XResource barrier) = 0;
    // Lets one hit sequence through.
    virtual void releaseBarrier(int deviceId, XResource barrier, std::uint32_t eventId) = 0;
};

// What the tap listens to on the root window.
struct TapEvents {
    bool barrierHits = false;
    bool barrierLeaves = false;
    bool modifierChanges = false;
    bool restacking = false; // top-level windows mapped or restacked
    friend bool operator==(const TapEvents&, const TapEvents&) = default;
};

class SelectionRequests {
public:
    virtual ~SelectionRequests() = default;
    virtual void select(const TapEvents& events) = 0;
};

class ShieldRequests {
public:
    virtual ~ShieldRequests() = default;
    // An input-only window that reports the pointer entering it, not yet shown.
    virtual XResource createShield(const desktop::PixelRect& rect) = 0;
    virtual void destroyShield(XResource shield) = 0;
    virtual void showShield(XResource shield) = 0; // mapped, on top
    virtual void hideShield(XResource shield) = 0;
    virtual void raiseShield(XResource shield) = 0;
};

} // namespace quillmere::x11
