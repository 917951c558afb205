#pragma once

#include "TapRequests.h"
#include "platform/Geometry.h"

#include <span>
#include <vector>

namespace quillmere::x11 {

// The zones in root pixels, given where the global origin lies in the root.
std::vector<desktop::PixelRect> zoneRectsInRoot(std::span<const TriggerZone> zones,
                                                desktop::PixelPoint origin);

// Input-only windows over a tap's zones. Whatever puts the pointer into a zone
// past the barriers (a tablet, a remote desktop, another program's warp), the
// pointer enters a shield, which reports it at once; and the dock's trigger
// strip beneath never sees the pointer, so the dock does not come up even in
// the moment before the nudge. Lifted while the unlock key lets the pointer
// in, so that the dock sees it then. Kept above windows mapped or raised later.
class ZoneShields {
public:
    explicit ZoneShields(ShieldRequests& requests) : requests_(requests) {}
    ~ZoneShields() { clear(); }
    ZoneShields(const ZoneShields&) = delete;
    ZoneShields& operator=(const ZoneShields&) = delete;

    // One shield per rectangle, standing unless lifted.
    void cover(std::span<const desktop::PixelRect> rects);
    void clear();
    // Cleared, and no longer lifted: what a tap that stops guarding leaves.
    void remove() {
        clear();
        lifted_ = false;
    }
    void setLifted(bool lifted);

    bool standing() const { return !lifted_ && !windows_.empty(); }
    bool owns(XResource window) const;
    const std::vector<desktop::PixelRect>& rects() const { return rects_; }

    // Whether another window's change may have put it above the shields:
    // mapped or circulated to the top (it goes on top), or stacked right above a shield.
    bool coveredBy(XResource raised) const;
    bool coveredBy(XResource restacked, XResource above) const;
    void raise();

private:
    ShieldRequests& requests_;
    std::vector<desktop::PixelRect> rects_;
    std::vector<XResource> windows_;
    bool lifted_ = false;
};

} // namespace quillmere::x11
