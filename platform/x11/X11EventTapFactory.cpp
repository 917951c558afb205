#include "X11EventTapFactory.h"

#include <X11/XKBlib.h>
#include <algorithm>
#include <cmath>

namespace quillmere::x11 {

// How the parts work together. While a tap guards, barriers stand on the
// zones' borders and shields lie over the zones; no pointer motion reaches
// the process.
//  - A relative push meets a barrier. Its first hit asks the filter once
//    (BarrierHitSequences); blocked, the barrier holds it and further hits are
//    not listened to until it leaves (TapEventSelection); let through, the
//    barrier is released for that push and the shields are lifted.
//  - Anything else that puts the pointer into a zone enters a shield; the
//    filter sees where it stands and nudges it out (PointerNudge). If the
//    filter lets it stay (the unlock key), the shields are lifted so that the
//    dock sees the pointer.
//  - A change of modifiers looks at the pointer again: held pushes are asked
//    again, and the shields come back once the pointer is not let stay in a
//    zone. The same look keeps the filter's unlock state current. While the
//    tap's unlock key is held its barriers stand aside, so that a single
//    motion held before it gets there (a jump) is not stopped either.
//  - Shields are raised again when another window goes over them.

class X11EventTap final : public platform::EventTap {
public:
    X11EventTap(X11EventTapFactory& factory, std::shared_ptr<GuardedTap> tap)
        : factory_(factory), tap_(std::move(tap)) {}

    ~X11EventTap() override {
        factory_.removeBarriers(*tap_);
        tap_->shields.remove();
        tap_->alive = false;
        std::erase_if(factory_.taps_, [this](const auto& weak) {
            const auto tap = weak.lock();
            return !tap || tap == tap_;
        });
        factory_.updateSelection();
    }

    void setEnabled(bool enabled) override {
        if (enabled == tap_->enabled) {
            return;
        }
        tap_->enabled = enabled;
        if (enabled) {
            factory_.layOut(*tap_);
        } else {
            factory_.removeBarriers(*tap_);
            tap_->shields.remove();
        }
        factory_.updateSelection();
    }

    void setZones(std::span<const TriggerZone> zones) override {
        tap_->zones.assign(zones.begin(), zones.end());
        if (tap_->enabled) {
            factory_.layOut(*tap_);
            factory_.updateSelection();
        }
    }

private:
    X11EventTapFactory& factory_;
    std::shared_ptr<GuardedTap> tap_;
};

X11EventTapFactory::X11EventTapFactory(X11Connection& connection, const X11DisplayList& displays,
                                       platform::MainQueue& queue, bool trusted)
    : connection_(connection), displays_(displays), queue_(queue), trusted_(trusted),
      requests_(connection) {}

X11EventTapFactory::~X11EventTapFactory() = default;

std::unique_ptr<platform::EventTap> X11EventTapFactory::create(platform::TapHandlers handlers) {
    if (!trusted_ || !connection_.usable()) {
        return nullptr;
    }
    auto tap = std::make_shared<GuardedTap>(std::move(handlers), requests_);
    if (tap->unlockKey) {
        if (const auto pointer = requests_.queryPointer()) {
            tap->standingAside = modifierKeysOf(pointer->modifiers).contains(*tap->unlockKey);
        }
    }
    taps_.push_back(tap);
    updateSelection();
    return std::make_unique<X11EventTap>(*this, std::move(tap));
}

std::vector<std::shared_ptr<GuardedTap>> X11EventTapFactory::activeTaps() const {
    std::vector<std::shared_ptr<GuardedTap>> active;
    for (const auto& weak : taps_) {
        if (auto tap = weak.lock(); tap && tap->guarding()) {
            active.push_back(std::move(tap));
        }
    }
    return active;
}

std::vector<desktop::BarrierLine> X11EventTapFactory::standingBarriers() const {
    std::vector<desktop::BarrierLine> lines;
    for (const auto& tap : activeTaps()) {
        lines.insert(lines.end(), tap->lines.begin(), tap->lines.end());
    }
    return lines;
}

std::vector<desktop::PixelRect> X11EventTapFactory::standingShields() const {
    std::vector<desktop::PixelRect> rects;
    for (const auto& tap : activeTaps()) {
        if (tap->shields.standing()) {
            rects.insert(rects.end(), tap->shields.rects().begin(), tap->shields.rects().end());
        }
    }
    return rects;
}

std::shared_ptr<GuardedTap> X11EventTapFactory::ownerOf(XResource barrier,
                                                        desktop::BarrierLine* line) const {
    for (auto& tap : activeTaps()) {
        const auto it = std::ranges::find(tap->barriers, barrier);
        if (it != tap->barriers.end()) {
            if (line != nullptr) {
                *line = tap->lines[static_cast<std::size_t>(it - tap->barriers.begin())];
            }
            return tap;
        }
    }
    return nullptr;
}

void X11EventTapFactory::layOut(GuardedTap& tap) {
    if (!connection_.usable()) {
        return;
    }
    const Arrangement arrangement = displays_.read();
    std::vector<desktop::BarrierLine> lines =
        desktop::layOutBarriers(tap.zones, arrangement.globalFrames);
    for (auto& line : lines) {
        line.x1 += arrangement.origin.x;
        line.x2 += arrangement.origin.x;
        line.y1 += arrangement.origin.y;
        line.y2 += arrangement.origin.y;
    }
    const bool sameOrigin = arrangement.origin == tap.origin;
    if (tap.standingAside) {
        removeBarriers(tap);
        tap.origin = arrangement.origin;
    } else if (lines != tap.lines || !sameOrigin || lines.size() != tap.barriers.size()) {
        removeBarriers(tap);
        tap.origin = arrangement.origin;
        tap.lines = std::move(lines);
        for (const auto& line : tap.lines) {
            tap.barriers.push_back(requests_.createBarrier(line));
        }
    }
    tap.shields.cover(zoneRectsInRoot(tap.zones, tap.origin));
}

void X11EventTapFactory::removeBarriers(GuardedTap& tap) {
    for (XResource barrier : tap.barriers) {
        requests_.destroyBarrier(barrier);
    }
    sequences_.forget(tap.barriers);
    tap.barriers.clear();
    tap.lines.clear();
}

void X11EventTapFactory::updateSelection() {
    const auto taps = activeTaps();
    const bool standing =
        std::ranges::any_of(taps, [](const auto& t) { return t->shields.standing(); });
    selection_.update(!taps.empty() && connection_.usable(), sequences_.anyHeld(), standing);
}

void X11EventTapFactory::handle(const XGenericEventCookie& cookie) {
    if (cookie.evtype != XI_BarrierHit && cookie.evtype != XI_BarrierLeave) {
        return;
    }
    const auto& event = *static_cast<const XIBarrierEvent*>(cookie.data);
    if (cookie.evtype == XI_BarrierHit) {
        handleBarrierHit(event);
    } else {
        sequences_.end(event.barrier, event.eventid);
    }
    updateSelection();
}

void X11EventTapFactory::handle(const XEvent& event) {
    if (event.type == EnterNotify) {
        const auto taps = activeTaps();
        if (std::ranges::any_of(
                taps, [&](const auto& t) { return t->shields.owns(event.xcrossing.window); })) {
            lookAt({{event.xcrossing.x_root, event.xcrossing.y_root}, event.xcrossing.state});
        }
    } else if (event.type == MapNotify || event.type == ConfigureNotify ||
               event.type == CirculateNotify) {
        const bool covered = std::ranges::any_of(activeTaps(), [&](const auto& t) {
            switch (event.type) {
            case MapNotify:
                return t->shields.coveredBy(event.xmap.window);
            case ConfigureNotify:
                return t->shields.coveredBy(event.xconfigure.window, event.xconfigure.above);
            default:
                return event.xcirculate.place == PlaceOnTop &&
                       t->shields.coveredBy(event.xcirculate.window);
            }
        });
        if (covered) {
            raiseShieldsSoon();
        }
    } else if (event.type == requests_.xkbEventType()) {
        const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
        if (xkb.any.xkb_type != XkbStateNotify) {
            return;
        }
        standAsideWhileUnlocked(xkb.state.mods);
        if (nudge_.modifiersChanged(xkb.state.mods)) {
            modifiersChanged(xkb.state.mods);
        }
    }
}

void X11EventTapFactory::handleBarrierHit(const XIBarrierEvent& event) {
    selection_.hitSeen();
    if (sequences_.find(event.barrier, event.eventid) != nullptr) {
        return; // still pushing: decided already
    }
    desktop::BarrierLine line;
    const auto owner = ownerOf(event.barrier, &line);
    if (!owner || !desktop::pushesInto(line, static_cast<int>(std::lround(event.dx)),
                                       static_cast<int>(std::lround(event.dy)))) {
        return; // a brush against the barrier on the way out, not a push in
    }
    const auto pointer = requests_.queryPointer();
    if (!pointer) {
        return;
    }
    const HitSequence sequence{event.barrier,
                               event.eventid,
                               event.deviceid,
                               desktop::pixelBeyond(line,
                                                    static_cast<int>(std::lround(event.root_x)),
                                                    static_cast<int>(std::lround(event.root_y))),
                               pointer->modifiers,
                               false};
    sequences_.start(sequence);
    // The filter may turn this tap off or lay it out anew before it returns.
    if (!nudge_.blocks(*owner, sequence.beyond, pointer->modifiers)) {
        release(sequence);
    }
}

void X11EventTapFactory::lookAt(const PointerState& pointer) {
    const auto taps = activeTaps();
    if (taps.empty()) {
        return;
    }
    const PointerLook look = nudge_.look(pointer, taps);
    setLifted(look.passedInZone());
    askHeldSequencesAgain(pointer.modifiers);
    updateSelection();
}

void X11EventTapFactory::standAsideWhileUnlocked(unsigned int modifiers) {
    const platform::ModifierKeys keys = modifierKeysOf(modifiers);
    bool changed = false;
    for (const auto& tap : activeTaps()) {
        const bool held = tap->unlockKey && keys.contains(*tap->unlockKey);
        if (held != tap->standingAside) {
            tap->standingAside = held;
            layOut(*tap);
            changed = true;
        }
    }
    // The pushes the barriers held went with them.
    if (changed) {
        updateSelection();
    }
}

void X11EventTapFactory::modifiersChanged(unsigned int modifiers) {
    selection_.modifiersChanged();
    if (const auto pointer = requests_.queryPointer()) {
        lookAt(*pointer);
    } else {
        askHeldSequencesAgain(modifiers);
        updateSelection();
    }
}

// The unlock key pressed while the pointer pushes against a barrier: ask
// again, so that the push goes through.
void X11EventTapFactory::askHeldSequencesAgain(unsigned int modifiers) {
    for (const HitSequence& sequence : sequences_.takeChangedModifiers(modifiers)) {
        const auto owner = ownerOf(sequence.barrier);
        if (owner && !nudge_.blocks(*owner, sequence.beyond, modifiers)) {
            release(sequence);
        }
    }
}

void X11EventTapFactory::release(const HitSequence& sequence) {
    HitSequence* held = sequences_.find(sequence.barrier, sequence.eventId);
    if (held == nullptr || !ownerOf(sequence.barrier)) {
        return; // the barrier went away meanwhile
    }
    held->released = true;
    requests_.releaseBarrier(sequence.deviceId, sequence.barrier, sequence.eventId);
    setLifted(true);
}

void X11EventTapFactory::setLifted(bool lifted) {
    for (const auto& tap : activeTaps()) {
        tap->shields.setLifted(lifted);
    }
}

// Once per loop turn, however many windows moved meanwhile.
void X11EventTapFactory::raiseShieldsSoon() {
    if (raiseScheduled_) {
        return;
    }
    raiseScheduled_ = true;
    queue_.submit([this, alive = std::weak_ptr<bool>(lifetime_)] {
        if (!alive.lock()) {
            return;
        }
        raiseScheduled_ = false;
        for (const auto& tap : activeTaps()) {
            tap->shields.raise();
        }
    });
}

} // namespace quillmere::x11
