/*
 * Turns trigger zones into whole-pixel root rectangles and keeps one window over each through
 * ShieldRequests. cover rebuilds the set, setLifted hides or shows it without destroying it, and
 * the coveredBy pair tells a caller when raise is due. rects_ and windows_ are filled and emptied
 * together, entry for entry.
 */
#include "ZoneShields.h"

#include <algorithm>
#include <cmath>

namespace quillmere::x11 {

std::vector<desktop::PixelRect> zoneRectsInRoot(std::span<const TriggerZone> zones,
                                                desktop::PixelPoint origin) {
    std::vector<desktop::PixelRect> rects;
    for (const TriggerZone& zone : zones) {
        // The edges are rounded, not the size, so zones that share an edge still meet: 0 to 10.4
        // and 10.4 to 20 become 0 to 10 and 10 to 20.
        const int x0 = static_cast<int>(std::lround(zone.rect.minX()));
        const int y0 = static_cast<int>(std::lround(zone.rect.minY()));
        const int x1 = static_cast<int>(std::lround(zone.rect.maxX()));
        const int y1 = static_cast<int>(std::lround(zone.rect.maxY()));
        // A zone thinner than a pixel can round to nothing (5.1 to 5.4 gives 5 and 5) and is
        // dropped, so the result may be shorter than the input.
        if (x1 > x0 && y1 > y0) {
            rects.push_back({x0 + origin.x, y0 + origin.y, x1 - x0, y1 - y0});
        }
    }
    return rects;
}

void ZoneShields::cover(std::span<const desktop::PixelRect> rects) {
    if (std::ranges::equal(rects, rects_) && windows_.size() == rects_.size()) {
        return;
    }
    clear();
    rects_.assign(rects.begin(), rects.end());
    for (const desktop::PixelRect& rect : rects_) {
        windows_.push_back(requests_.createShield(rect));
        // While lifted, the windows are created but stay hidden; setLifted(false) shows them
        // later.
        if (!lifted_) {
            requests_.showShield(windows_.back());
        }
    }
}

void ZoneShields::clear() {
    for (XResource window : windows_) {
        requests_.destroyShield(window);
    }
    windows_.clear();
    rects_.clear();
}

void ZoneShields::setLifted(bool lifted) {
    if (lifted == lifted_) {
        return;
    }
    lifted_ = lifted;
    for (XResource window : windows_) {
        if (lifted) {
            requests_.hideShield(window);
        } else {
            requests_.showShield(window);
        }
    }
}

bool ZoneShields::owns(XResource window) const {
    return std::ranges::find(windows_, window) != windows_.end();
}

bool ZoneShields::coveredBy(XResource raised) const {
    return standing() && !owns(raised);
}

bool ZoneShields::coveredBy(XResource restacked, XResource above) const {
    return standing() && !owns(restacked) && owns(above);
}

void ZoneShields::raise() {
    if (standing()) {
        for (XResource window : windows_) {
            requests_.raiseShield(window);
        }
    }
}

} // namespace quillmere::x11
