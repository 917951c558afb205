#pragma once

#include "ZoneLayout.h"
#include "kwin-contract/KWinContract.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quillmere::kwin {

// What becomes of one pointer motion.
struct Verdict {
    bool hold = false; // swallow the motion and warp to (x, y)
    double x = 0;
    double y = 0;
    // A push began (or its modifiers changed): tell the holder, once.
    bool report = false;
    std::uint32_t push = 0;
};

// The holder's zones and the push under way, for the input filter. A motion
// costs one rectangle test per zone and allocates nothing; the rest runs only
// while the pointer is in or against a zone.
class MotionGuard {
public:
    // Zones beyond the contract's limit are ignored (readZones refuses them).
    // While a modifier of unlock (in the motions' own flags) is held, every
    // push passes at once.
    void setZones(std::span<const Zone> zones, std::uint32_t unlock = 0);
    void clear() { setZones({}); }
    std::span<const Zone> zones() const { return {zones_.data(), count_}; }

    Verdict motion(double x, double y, std::uint32_t modifiers) {
        for (std::size_t i = 0; i < count_; ++i) {
            if (zones_[i].contains(x, y)) [[unlikely]] {
                return enter(i, x, y, modifiers);
            }
        }
        if (inPush_) [[unlikely]] {
            stayOrLeave(x, y);
        }
        return {};
    }

    // Lets the push through until it ends; false for an ended or older push.
    bool release(std::uint32_t push);

    // Where a point in the zone goes: the nearest point towards its output's
    // inside that lies in no zone; nothing found, the point itself.
    struct Point {
        double x, y;
    };
    Point exit(std::size_t zone, double x, double y) const;

    // How far from every zone a motion ends the push.
    static constexpr double leaveDistance = 2;

private:
    Verdict enter(std::size_t zone, double x, double y, std::uint32_t modifiers);
    void stayOrLeave(double x, double y);

    std::array<Zone, contract::maxZones> zones_{};
    std::size_t count_ = 0;
    bool inPush_ = false;
    bool released_ = false;
    std::uint32_t push_ = 0;
    std::uint32_t modifiers_ = 0;
    std::uint32_t unlock_ = 0;
};

} // namespace quillmere::kwin
