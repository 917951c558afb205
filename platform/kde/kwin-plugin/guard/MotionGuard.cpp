/*
 * Decides what happens to a pointer motion in or near a zone, and numbers the pushes. The header's
 * motion passes a point inside a zone to enter and, during a push, one outside to stayOrLeave. A
 * push lasts until the pointer is clear of the zones, its modifiers change or the zones are set
 * again; release lets only the current one through.
 */
#include "MotionGuard.h"

#include <algorithm>

namespace quillmere::kwin {

// push_ is not reset, so a late release for a push against the old zones does not match the next
// one.
void MotionGuard::setZones(std::span<const Zone> zones, std::uint32_t unlock) {
    count_ = std::min(zones.size(), zones_.size());
    unlock_ = unlock;
    std::copy_n(zones.begin(), count_, zones_.begin());
    inPush_ = false;
    released_ = false;
}

bool MotionGuard::release(std::uint32_t push) {
    if (!inPush_ || push != push_) {
        return false;
    }
    released_ = true;
    return true;
}

MotionGuard::Point MotionGuard::exit(std::size_t zone, double x, double y) const {
    // Corners: a point pushed out of one zone may land in the next; each step
    // leaves one zone for good, so the count of zones bounds the walk.
    Point p{x, y};
    std::size_t current = zone;
    for (std::size_t step = 0; step <= count_; ++step) {
        const Zone& z = zones_[current];
        switch (z.side) {
        case Side::top:
            p.y = z.maxY;
            break;
        case Side::bottom:
            // minY still belongs to the zone, so the exit is a pixel before it: minY 1079 gives
            // 1078. At the top, maxY is already outside.
            p.y = z.minY - 1;
            break;
        case Side::left:
            p.x = z.maxX;
            break;
        case Side::right:
            p.x = z.minX - 1;
            break;
        }
        std::size_t next = count_;
        for (std::size_t i = 0; i < count_; ++i) {
            if (zones_[i].contains(p.x, p.y)) {
                next = i;
                break;
            }
        }
        if (next == count_) {
            return p;
        }
        current = next;
    }
    // Never shut in: let it be.
    return {x, y};
}

Verdict MotionGuard::enter(std::size_t zone, double x, double y, std::uint32_t modifiers) {
    Verdict verdict;
    // Changed modifiers start a new push, so an earlier release does not carry over.
    if (!inPush_ || modifiers != modifiers_) {
        inPush_ = true;
        released_ = false;
        modifiers_ = modifiers;
        ++push_;
        verdict.report = true;
    }
    verdict.push = push_;
    if (released_ || (modifiers & unlock_) != 0) {
        return verdict;
    }
    const Point to = exit(zone, x, y);
    // No way out was found, and a warp would lead back into the zone.
    if (to.x == x && to.y == y) {
        return verdict;
    }
    verdict.hold = true;
    verdict.x = to.x;
    verdict.y = to.y;
    return verdict;
}

void MotionGuard::stayOrLeave(double x, double y) {
    for (std::size_t i = 0; i < count_; ++i) {
        const Zone& z = zones_[i];
        // The exit lies within this margin, so a pointer pressed against a zone stays in one push.
        // With minY 1079, y 1078 stays and 1076 leaves.
        if (z.minX - leaveDistance <= x && x < z.maxX + leaveDistance &&
            z.minY - leaveDistance <= y && y < z.maxY + leaveDistance) {
            return;
        }
    }
    inPush_ = false;
    released_ = false;
}

} // namespace quillmere::kwin
