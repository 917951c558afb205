#include "X11EventTapFactory.h"

#include <X11/Xlib-xcb.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace quillmere::x11 {

static_assert(barrierPositiveX == BarrierPositiveX && barrierPositiveY == BarrierPositiveY &&
              barrierNegativeX == BarrierNegativeX && barrierNegativeY == BarrierNegativeY);

std::uint64_t eventFlagsOf(unsigned int modifierMask) {
    std::uint64_t flags = 0;
    if (modifierMask & Mod1Mask) {
        flags |= 0x80000;
    }
    if (modifierMask & ControlMask) {
        flags |= 0x40000;
    }
    if (modifierMask & ShiftMask) {
        flags |= 0x20000;
    }
    if (modifierMask & Mod4Mask) {
        flags |= 0x100000;
    }
    return flags;
}

struct X11EventTapFactory::TapState {
    platform::PointerFilter filter;
    bool alive = true;
    bool enabled = true;
    std::vector<TriggerZone> zones;
    PixelPoint origin; // root coordinates of the global origin when the barriers were laid out
    std::vector<BarrierLine> lines; // root coordinates
    std::vector<PointerBarrier> barriers;
};

// One hit sequence: the filter was asked once; asked again only when the
// modifiers change while the pointer still pushes.
struct X11EventTapFactory::Sequence {
    PointerBarrier barrier = None;
    BarrierEventID eventId = 0;
    int deviceId = 0;
    std::weak_ptr<TapState> tap;
    PixelPoint beyond; // root coordinates
    unsigned int modifiers = 0;
    bool released = false;
};

namespace {

struct PointerState {
    int x = 0;
    int y = 0;
    unsigned int modifiers = 0;
};

// Straight through XCB: the pointer is looked at often, and Xlib's own
// bookkeeping around a reply reads the socket several times more. Xlib's
// pending requests go out first, so the order of requests holds.
std::optional<PointerState> queryPointer(const X11Connection& connection) {
    if (!connection.usable()) {
        return std::nullopt;
    }
    xcb_connection_t* xcb = XGetXCBConnection(connection.display());
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
        xcb, xcb_query_pointer(xcb, static_cast<xcb_window_t>(connection.root())), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    const PointerState state{reply->root_x, reply->root_y, reply->mask};
    std::free(reply);
    return state;
}

platform::PointerEvent movementAt(PixelPoint rootPoint, PixelPoint origin, unsigned int modifiers) {
    return {pointerMovedEventType, eventFlagsOf(modifiers),
            Point{double(rootPoint.x - origin.x), double(rootPoint.y - origin.y)}};
}

} // namespace

class X11EventTap final : public platform::EventTap {
public:
    X11EventTap(X11EventTapFactory& factory, std::shared_ptr<X11EventTapFactory::TapState> state)
        : factory_(factory), state_(std::move(state)) {}

    ~X11EventTap() override {
        factory_.removeBarriers(*state_);
        state_->alive = false;
        std::erase_if(factory_.taps_, [this](const auto& weak) {
            const auto tap = weak.lock();
            return !tap || tap == state_;
        });
        factory_.updateSelection();
    }

    void setEnabled(bool enabled) override {
        if (enabled == state_->enabled) {
            return;
        }
        state_->enabled = enabled;
        if (enabled) {
            factory_.rebuildBarriers(*state_);
        } else {
            factory_.removeBarriers(*state_);
        }
        factory_.updateSelection();
    }

    void setZones(std::span<const TriggerZone> zones) override {
        state_->zones.assign(zones.begin(), zones.end());
        if (state_->enabled) {
            factory_.rebuildBarriers(*state_);
        }
    }

private:
    X11EventTapFactory& factory_;
    std::shared_ptr<X11EventTapFactory::TapState> state_;
};

X11EventTapFactory::X11EventTapFactory(X11Connection& connection, const X11DisplayList& displays,
                                       platform::MainQueue& queue, bool trusted)
    : connection_(connection), displays_(displays), queue_(queue), trusted_(trusted) {}

X11EventTapFactory::~X11EventTapFactory() = default;

std::unique_ptr<platform::EventTap> X11EventTapFactory::create(platform::PointerFilter filter) {
    if (!trusted_ || !connection_.usable()) {
        return nullptr;
    }
    auto state = std::make_shared<TapState>();
    state->filter = std::move(filter);
    taps_.push_back(state);
    updateSelection();
    return std::make_unique<X11EventTap>(*this, std::move(state));
}

std::vector<std::shared_ptr<X11EventTapFactory::TapState>> X11EventTapFactory::activeTaps() const {
    std::vector<std::shared_ptr<TapState>> active;
    for (const auto& weak : taps_) {
        if (auto tap = weak.lock(); tap && tap->alive && tap->enabled) {
            active.push_back(std::move(tap));
        }
    }
    return active;
}

std::vector<BarrierLine> X11EventTapFactory::standingBarriers() const {
    std::vector<BarrierLine> lines;
    for (const auto& tap : activeTaps()) {
        lines.insert(lines.end(), tap->lines.begin(), tap->lines.end());
    }
    return lines;
}

void X11EventTapFactory::rebuildBarriers(TapState& tap) {
    if (!connection_.usable()) {
        return;
    }
    const Arrangement arrangement = displays_.read();
    std::vector<BarrierLine> lines = layOutBarriers(tap.zones, arrangement.globalFrames);
    for (auto& line : lines) {
        line.x1 += arrangement.origin.x;
        line.x2 += arrangement.origin.x;
        line.y1 += arrangement.origin.y;
        line.y2 += arrangement.origin.y;
    }
    if (lines == tap.lines && arrangement.origin.x == tap.origin.x &&
        arrangement.origin.y == tap.origin.y && lines.size() == tap.barriers.size()) {
        return; // the same barriers already stand
    }
    removeBarriers(tap);
    tap.origin = arrangement.origin;
    tap.lines = std::move(lines);
    for (const auto& line : tap.lines) {
        tap.barriers.push_back(XFixesCreatePointerBarrier(connection_.display(), connection_.root(),
                                                          line.x1, line.y1, line.x2, line.y2,
                                                          line.passes, 0, nullptr));
    }
    XFlush(connection_.display());
}

void X11EventTapFactory::removeBarriers(TapState& tap) {
    if (connection_.usable()) {
        for (PointerBarrier barrier : tap.barriers) {
            XFixesDestroyPointerBarrier(connection_.display(), barrier);
        }
        XFlush(connection_.display());
    }
    std::erase_if(sequences_, [&](const Sequence& s) {
        return std::ranges::find(tap.barriers, s.barrier) != tap.barriers.end();
    });
    tap.barriers.clear();
    tap.lines.clear();
}

void X11EventTapFactory::updateSelection() {
    const bool wanted = !activeTaps().empty() && connection_.usable();
    if (wanted && !warpCheck_) {
        warpCheck_ = queue_.startRepeating(
            warpCheckInterval, [this, alive = std::weak_ptr<bool>(lifetime_)] {
                if (alive.lock() && queue_.now() - lastCheckAt_ >= warpCheckInterval) {
                    checkPointer(false);
                }
            });
    } else if (!wanted) {
        warpCheck_.reset();
        lastChecked_.reset();
    }
    if (wanted != selected_) {
        selected_ = wanted;
        quiet_ = false;
        applySelection();
    }
}

void X11EventTapFactory::setQuiet(bool quiet) {
    if (selected_ && quiet != quiet_) {
        quiet_ = quiet;
        applySelection();
    }
}

void X11EventTapFactory::applySelection() {
    if (!connection_.usable() || !connection_.hasBarrierEvents()) {
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (selected_) {
        XISetMask(bits, XI_BarrierLeave);
        if (!quiet_) {
            XISetMask(bits, XI_BarrierHit);
            XISetMask(bits, XI_RawMotion);
        }
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(connection_.display(), connection_.root(), &mask, 1);
    XFlush(connection_.display());
}

void X11EventTapFactory::handle(const XGenericEventCookie& cookie) {
    switch (cookie.evtype) {
    case XI_RawMotion:
        scheduleCheck();
        break;
    case XI_BarrierHit:
        handleBarrierHit(*static_cast<const XIBarrierEvent*>(cookie.data));
        break;
    case XI_BarrierLeave:
        handleBarrierLeave(*static_cast<const XIBarrierEvent*>(cookie.data));
        break;
    default:
        break;
    }
}

void X11EventTapFactory::handleBarrierHit(const XIBarrierEvent& event) {
    const auto sameSequence = [&](const Sequence& s) {
        return s.barrier == event.barrier && s.eventId == event.eventid;
    };
    if (std::ranges::any_of(sequences_, sameSequence)) {
        // Still pushing: decided already; look again at the next interval.
        scheduleCheck();
        return;
    }
    std::shared_ptr<TapState> owner;
    BarrierLine line;
    for (auto& tap : activeTaps()) {
        const auto it = std::ranges::find(tap->barriers, event.barrier);
        if (it != tap->barriers.end()) {
            line = tap->lines[static_cast<std::size_t>(it - tap->barriers.begin())];
            owner = std::move(tap);
            break;
        }
    }
    const int dx = static_cast<int>(std::lround(event.dx));
    const int dy = static_cast<int>(std::lround(event.dy));
    if (!owner || !pushesInto(line, dx, dy)) {
        return; // a brush against the barrier on the way out, not a push in
    }
    const auto pointer = queryPointer(connection_);
    if (!pointer) {
        return;
    }
    Sequence sequence{event.barrier,      event.eventid, event.deviceid, owner, {},
                      pointer->modifiers, false};
    sequence.beyond = pixelBeyond(line, static_cast<int>(std::lround(event.root_x)),
                                  static_cast<int>(std::lround(event.root_y)));
    sequences_.push_back(sequence);
    // The filter may turn this tap off or rebuild its barriers before it returns.
    const bool blocked =
        owner->filter(movementAt(sequence.beyond, owner->origin, pointer->modifiers)).has_value();
    if (!blocked) {
        release(sequence);
    }
}

void X11EventTapFactory::handleBarrierLeave(const XIBarrierEvent& event) {
    std::erase_if(sequences_, [&](const Sequence& s) {
        return s.barrier == event.barrier && s.eventId == event.eventid;
    });
}

void X11EventTapFactory::release(const Sequence& sequence) {
    const auto it = std::ranges::find_if(sequences_, [&](const Sequence& s) {
        return s.barrier == sequence.barrier && s.eventId == sequence.eventId;
    });
    const auto tap = sequence.tap.lock();
    if (it == sequences_.end() || !tap || !tap->alive || !tap->enabled || !connection_.usable()) {
        return; // the barrier went away meanwhile
    }
    it->released = true;
    XIBarrierReleasePointer(connection_.display(), sequence.deviceId, sequence.barrier,
                            sequence.eventId);
    XFlush(connection_.display());
}

void X11EventTapFactory::scheduleCheck() {
    if (checkScheduled_) {
        return;
    }
    checkScheduled_ = true;
    if (lastCheckBlocked_) {
        // After a look that moved the pointer every look counts, so that
        // runaway blocking can trip the guard's shutdown.
        queue_.submit([this, alive = std::weak_ptr<bool>(lifetime_)] {
            if (alive.lock()) {
                checkMotion(true);
            }
        });
        return;
    }
    // One look per interval, and no events meanwhile.
    setQuiet(true);
    queue_.submitAfter(checkInterval(), [this, alive = std::weak_ptr<bool>(lifetime_)] {
        if (alive.lock()) {
            checkMotion(true);
        }
    });
}

// Near a zone, what barriers do not stop (absolute devices) is caught sooner,
// unless the pointer only pushes against a barrier.
double X11EventTapFactory::checkInterval() const {
    const bool pushing =
        std::ranges::any_of(sequences_, [](const Sequence& s) { return !s.released; });
    return nearZone_ && !pushing ? nearZoneCheckInterval : motionCheckInterval;
}

void X11EventTapFactory::checkMotion(bool sawMotion) {
    checkScheduled_ = false;
    const bool moved = checkPointer(sawMotion);
    if (moved && quiet_ && !lastCheckBlocked_) {
        // Still moving: looking again after the interval is cheaper than
        // listening to every event.
        checkScheduled_ = true;
        queue_.submitAfter(checkInterval(), [this, alive = std::weak_ptr<bool>(lifetime_)] {
            if (alive.lock()) {
                checkMotion(false);
            }
        });
        return;
    }
    setQuiet(false);
}

bool X11EventTapFactory::checkPointer(bool deviceMoved) {
    const auto taps = activeTaps();
    if (taps.empty()) {
        return false;
    }
    const auto pointer = queryPointer(connection_);
    if (!pointer) {
        return false;
    }
    lastCheckAt_ = queue_.now();
    const PixelPoint at{pointer->x, pointer->y};
    const bool moved = lastChecked_ != at;
    if (!deviceMoved && !moved) {
        return false; // no movement since the last look
    }
    lastChecked_ = at;
    lastCheckBlocked_ = false;
    nearZone_ = false;
    for (const auto& tap : taps) {
        if (!tap->alive || !tap->enabled) {
            continue;
        }
        const Point global{double(at.x - tap->origin.x), double(at.y - tap->origin.y)};
        nearZone_ =
            nearZone_ || std::ranges::any_of(tap->zones, [&](const TriggerZone& zone) {
                const double dx =
                    std::max({zone.rect.minX() - global.x, 0.0, global.x - zone.rect.maxX()});
                const double dy =
                    std::max({zone.rect.minY() - global.y, 0.0, global.y - zone.rect.maxY()});
                return std::max(dx, dy) < nearZoneDistance;
            });
        const auto nudged = tap->filter(movementAt(at, tap->origin, pointer->modifiers));
        if (nudged && connection_.usable()) {
            const PixelPoint target{static_cast<int>(std::lround(nudged->x)) + tap->origin.x,
                                    static_cast<int>(std::lround(nudged->y)) + tap->origin.y};
            XWarpPointer(connection_.display(), None, connection_.root(), 0, 0, 0, 0, target.x,
                         target.y);
            XFlush(connection_.display());
            lastChecked_ = target;
            lastCheckBlocked_ = true;
        }
    }
    // The unlock key pressed while the pointer pushes against a barrier:
    // ask again, so that the push goes through.
    const std::vector<Sequence> pushing = sequences_;
    for (const Sequence& sequence : pushing) {
        const auto tap = sequence.tap.lock();
        if (sequence.released || sequence.modifiers == pointer->modifiers || !tap || !tap->alive ||
            !tap->enabled) {
            continue;
        }
        const auto it = std::ranges::find_if(sequences_, [&](const Sequence& s) {
            return s.barrier == sequence.barrier && s.eventId == sequence.eventId;
        });
        if (it == sequences_.end()) {
            continue;
        }
        it->modifiers = pointer->modifiers;
        if (!tap->filter(movementAt(sequence.beyond, tap->origin, pointer->modifiers))) {
            release(sequence);
        }
    }
    return moved;
}

} // namespace quillmere::x11
