/*
 * Turns the zones of event taps into barriers in the shell and lets each tap's filter decide
 * whether a push may go through. A change to a tap marks a layout as due; sendLayout then runs
 * from the main queue, and accept() ties the barrier ids that come back to the lines sent. A hit
 * is traced from its id through standing_ to an entry of laidOut_ and so to its tap, while
 * sequences_ remembers each push under way. Shell coordinates are global ones plus origin_, which
 * is taken off again before a filter sees a point.
 */
#include "GnomeEventTapFactory.h"

#include <algorithm>
#include <cmath>

namespace quillmere::gnome {
namespace {

constexpr unsigned clutterShift = 1u << 0;
constexpr unsigned clutterControl = 1u << 2;
constexpr unsigned clutterAlt = 1u << 3;
constexpr unsigned clutterMod4 = 1u << 6;
constexpr unsigned clutterSuper = 1u << 26;

// Rounds to the nearest pixel on both sides of zero: -0.6 becomes -1, where a plain cast would
// give 0.
int pixel(double value) {
    return static_cast<int>(std::lround(value));
}

// One pixel in the direction a line lets through.
desktop::PixelPoint outOfTheZone(const desktop::BarrierLine& line) {
    switch (line.directions) {
    case desktop::barrierPositiveX:
        return {1, 0};
    case desktop::barrierNegativeX:
        return {-1, 0};
    case desktop::barrierPositiveY:
        return {0, 1};
    default:
        return {0, -1};
    }
}

} // namespace

// Bits outside the masks are dropped, and Super counts when either of its two bits is set. For
// example 0x44 has bits 2 and 6 set and gives Control and Super.
platform::ModifierKeys modifierKeysOf(unsigned clutterModifiers) {
    platform::ModifierKeys keys;
    if (clutterModifiers & clutterAlt) {
        keys.add(platform::ModifierKey::alt);
    }
    if (clutterModifiers & clutterControl) {
        keys.add(platform::ModifierKey::control);
    }
    if (clutterModifiers & clutterShift) {
        keys.add(platform::ModifierKey::shift);
    }
    if (clutterModifiers & (clutterMod4 | clutterSuper)) {
        keys.add(platform::ModifierKey::super);
    }
    return keys;
}

// Owned by the tap, while the factory's list keeps weak pointers. A loop over activeTaps() holds
// strong ones for a while, so a state can outlast its tap; alive tells the two cases apart.
struct GnomeEventTapFactory::TapState {
    platform::PointerFilter filter;
    bool alive = true;
    bool enabled = true;
    std::vector<TriggerZone> zones;
};

// Writes each change into the shared state and then asks the factory for a layout. The destructor
// reaches into the factory too, so the factory must outlive its taps.
class GnomeEventTap final : public platform::EventTap {
public:
    GnomeEventTap(GnomeEventTapFactory& factory,
                  std::shared_ptr<GnomeEventTapFactory::TapState> state)
        : factory_(factory), state_(std::move(state)) {}

    ~GnomeEventTap() override {
        state_->alive = false;
        std::erase_if(factory_.taps_, [this](const auto& weak) {
            const auto tap = weak.lock();
            return !tap || tap == state_;
        });
        factory_.layOutAgain();
    }

    void setEnabled(bool enabled) override {
        if (enabled != state_->enabled) {
            state_->enabled = enabled;
            factory_.layOutAgain();
        }
    }

    // Asks for a layout even when the zones are the same; sendLayout finds that out by comparing
    // the result with held_.
    void setZones(std::span<const TriggerZone> zones) override {
        state_->zones.assign(zones.begin(), zones.end());
        factory_.layOutAgain();
    }

private:
    GnomeEventTapFactory& factory_;
    std::shared_ptr<GnomeEventTapFactory::TapState> state_;
};

GnomeEventTapFactory::GnomeEventTapFactory(ShellBarrierService& service,
                                           const ShellArrangement& arrangement,
                                           platform::MainQueue& queue)
    : service_(service), arrangement_(arrangement), queue_(queue) {}

// The extension serves one holder: what this process holds goes with the
// taps at once (the queue may not run again), so that the next process, a
// restarted app, may hold.
GnomeEventTapFactory::~GnomeEventTapFactory() {
    // An unknown state, where held_ is empty, also differs from an empty layout, so it is cleared
    // too. The callback captures nothing because the answer may come after the factory is gone.
    if (held_ != Layout{} && service_.answers()) {
        service_.setBarriers({}, {}, [](const BarriersAnswer&) {});
    }
}

std::unique_ptr<platform::EventTap> GnomeEventTapFactory::create(platform::TapHandlers handlers) {
    if (!service_.answers() || heldByAnother_) {
        return nullptr;
    }
    auto state = std::make_shared<TapState>();
    state->filter = std::move(handlers.filter);
    // The new tap has no zones yet, so no layout is asked for until setZones.
    taps_.push_back(state);
    return std::make_unique<GnomeEventTap>(*this, std::move(state));
}

std::vector<std::shared_ptr<GnomeEventTapFactory::TapState>>
GnomeEventTapFactory::activeTaps() const {
    std::vector<std::shared_ptr<TapState>> active;
    for (const auto& weak : taps_) {
        if (auto tap = weak.lock(); tap && tap->alive && tap->enabled) {
            active.push_back(std::move(tap));
        }
    }
    return active;
}

// Where no line stands, the origin moves nothing.
bool GnomeEventTapFactory::Layout::operator==(const Layout& other) const {
    // The origin counts beside the lines because the same shell lines under another origin stand
    // for other places in global space.
    return lines == other.lines && watches == other.watches &&
           (lines.isEmpty() || origin == other.origin);
}

void GnomeEventTapFactory::layOutAgain() {
    if (layoutDue_) {
        return;
    }
    layoutDue_ = true;
    // The queue may run this after the factory is destroyed; the weak pointer has expired by then
    // and the task does nothing.
    queue_.submit([this, alive = std::weak_ptr<bool>(lifetime_)] {
        if (alive.lock()) {
            sendLayout();
        }
    });
}

void GnomeEventTapFactory::startOver() {
    // Written directly, so onHeldByAnotherChanged does not run; GnomeSession announces the
    // displays itself after this call.
    heldByAnother_ = false;
    sendAgain();
}

void GnomeEventTapFactory::sendAgain() {
    // A layout known to be empty stays known: no line could have been dropped from it, so it need
    // not be sent again.
    if (held_ != Layout{}) {
        held_.reset();
    }
    layOutAgain();
}

void GnomeEventTapFactory::sendLayout() {
    layoutDue_ = false;
    Layout layout;
    layout.origin = arrangement_.origin;
    std::vector<Standing> laidOut;
    std::vector<desktop::BarrierLine> barriers;
    for (const auto& tap : activeTaps()) {
        const std::vector<desktop::BarrierLine> tapLines =
            desktop::layOutBarriers(tap->zones, arrangement_.globalFrames);
        for (const auto& line : tapLines) {
            laidOut.push_back({tap, line});
        }
        // accept() pairs ids with laidOut_ by index, so the shell's lines must keep the order and
        // number of tapLines.
        const std::vector<desktop::BarrierLine> shell = shellBarriers(tapLines, layout.origin);
        barriers.insert(barriers.end(), shell.begin(), shell.end());
        for (const TriggerZone& zone : tap->zones) {
            // The size comes from the rounded edges, not from a rounded width. A zone from 10.4 to
            // 20.6 gets x 10 and width 11 and ends at 21; rounding its width of 10.2 would end it
            // at 20.
            const int x0 = pixel(zone.rect.minX());
            const int y0 = pixel(zone.rect.minY());
            layout.watches.push_back({x0 + layout.origin.x, y0 + layout.origin.y,
                                      pixel(zone.rect.maxX()) - x0, pixel(zone.rect.maxY()) - y0});
        }
    }
    layout.lines = QList<desktop::BarrierLine>(barriers.begin(), barriers.end());
    sent_ = std::move(barriers);
    origin_ = layout.origin;
    // The same lines may now belong to another tap (a restarted guard).
    laidOut_ = std::move(laidOut);
    // Equal lines have equal indexes, so the ids in standing_ stay right for the laidOut_ just
    // replaced, and pushes under way are kept.
    if (held_ == layout) {
        return;
    }
    standing_.clear();
    sequences_.clear();
    accepted_ = false;
    const unsigned generation = ++generation_;
    // With nobody to send to, held_ becomes unknown, which equals no layout, so the next one is
    // sure to go out.
    if (!service_.answers()) {
        held_.reset();
        return;
    }
    // Set before the answer, so that the same layout is not sent twice while the call is under
    // way; accept() corrects it on a refusal.
    held_ = layout;
    service_.setBarriers(
        layout.lines, layout.watches,
        [this, generation, alive = std::weak_ptr<bool>(lifetime_)](const BarriersAnswer& answer) {
            // Unless a later layout replaced this one.
            if (alive.lock() && generation == generation_) {
                accept(answer);
            }
        });
}

void GnomeEventTapFactory::accept(const BarriersAnswer& answer) {
    // There must be one id for each line, or they could not be matched. A layout without lines
    // needs an empty list of ids, not a missing one.
    accepted_ = answer.ids && answer.ids->size() == laidOut_.size();
    if (accepted_) {
        for (std::size_t i = 0; i < answer.ids->size(); ++i) {
            standing_[(*answer.ids)[i]] = i;
        }
    } else if (answer.heldByAnother) {
        // Recorded as holding nothing, so the destructor does not send a clearing call against the
        // other holder.
        held_ = Layout{};
    } else {
        held_.reset(); // refused, with whatever it held before
    }
    setHeldByAnother(answer.heldByAnother);
}

void GnomeEventTapFactory::setHeldByAnother(bool held) {
    if (held != heldByAnother_) {
        heldByAnother_ = held;
        if (onHeldByAnotherChanged) {
            onHeldByAnotherChanged();
        }
    }
}

void GnomeEventTapFactory::handleVacated() {
    setHeldByAnother(false);
}

void GnomeEventTapFactory::handleHit(const ShellHit& hit) {
    const Standing* standing = standingFor(hit.barrier);
    if (!standing) {
        return;
    }
    const auto known = sequences_.find(hit.barrier);
    if (known != sequences_.end()) {
        Sequence& sequence = known->second;
        // Kept up to date on each hit, since a release needs the latest event id and a later
        // decision the latest point.
        sequence.eventId = hit.eventId;
        sequence.x = hit.x;
        sequence.y = hit.y;
        if (sequence.passed) {
            service_.release(hit.barrier, hit.eventId);
            return;
        }
        if (sequence.modifiers == hit.modifiers) {
            return; // still pushing: decided already
        }
        sequence.modifiers = hit.modifiers;
    } else {
        if (!desktop::pushesInto(standing->line, pixel(hit.dx), pixel(hit.dy))) {
            return; // a brush against the line, not a push in
        }
        // Stored before decide(), which looks the sequence up. A brush is not stored, so the next
        // hit is judged as a first one again.
        sequences_[hit.barrier] = {hit.eventId, hit.modifiers, hit.x, hit.y, false};
        decide(hit.barrier, true);
        return;
    }
    decide(hit.barrier, false);
}

// Decides stopped pushes again without waiting for another hit. The ids are gathered first because
// decide() runs a tap's filter, whose effects on the map the loop should not depend on.
void GnomeEventTapFactory::handleModifiersChanged(unsigned modifiers) {
    std::vector<unsigned> changed;
    for (auto& [barrier, sequence] : sequences_) {
        if (!sequence.passed && sequence.modifiers != modifiers) {
            sequence.modifiers = modifiers;
            changed.push_back(barrier);
        }
    }
    for (const unsigned barrier : changed) {
        if (standingFor(barrier)) {
            decide(barrier, false);
        }
    }
}

void GnomeEventTapFactory::handleLeft(unsigned barrier, unsigned modifiers) {
    const auto found = sequences_.find(barrier);
    if (found == sequences_.end()) {
        return;
    }
    // A copy, since erasing ends the entry; the next hit on this barrier starts a new sequence.
    const Sequence ended = found->second;
    sequences_.erase(found);
    const Standing* standing = standingFor(barrier);
    if (modifiers == ended.modifiers || !standing) {
        return;
    }
    // The unlock key let go of (or pressed) as the push ended: the filter
    // hears of it at the point on the line's near side, outside every zone.
    const desktop::BarrierLine& line = standing->line;
    const desktop::PixelPoint beyond =
        desktop::pixelBeyond(line, pixel(ended.x) - origin_.x, pixel(ended.y) - origin_.y);
    // For a line that lets positive X through, a landing point of (99, 40) becomes (100, 40). The
    // filter's answer is not used, as the push is over.
    const desktop::PixelPoint step = outOfTheZone(line);
    standing->tap.lock()->filter(
        {Point{double(beyond.x + step.x), double(beyond.y + step.y)}, modifierKeysOf(modifiers)});
}

// The pointer leads into laidOut_ and holds only until the next layout replaces that list.
const GnomeEventTapFactory::Standing* GnomeEventTapFactory::standingFor(unsigned barrier) const {
    const auto found = standing_.find(barrier);
    if (found == standing_.end()) {
        return nullptr; // from a layout that has been replaced
    }
    const Standing& standing = laidOut_[found->second];
    const auto tap = standing.tap.lock();
    return tap && tap->alive && tap->enabled ? &standing : nullptr;
}

// The caller must have checked that the sequence exists and that standingFor() finds the barrier,
// as both are used here without a test.
void GnomeEventTapFactory::decide(unsigned barrier, bool firstStop) {
    const Sequence& sequence = sequences_.at(barrier);
    const Standing& standing = *standingFor(barrier);
    // Where the push would have landed, in global display space.
    const desktop::PixelPoint beyond = desktop::pixelBeyond(
        standing.line, pixel(sequence.x) - origin_.x, pixel(sequence.y) - origin_.y);
    const platform::PointerEvent event{Point{double(beyond.x), double(beyond.y)},
                                       modifierKeysOf(sequence.modifiers)};
    // Copied, and the sequence looked up anew below, so that nothing after the filter call relies
    // on the reference.
    const unsigned eventId = sequence.eventId;
    if (standing.tap.lock()->filter(event)) {
        return;
    }
    if (const auto still = sequences_.find(barrier); still != sequences_.end()) {
        still->second.passed = true;
    }
    if (firstStop) {
        service_.pass(barrier, eventId);
    } else {
        service_.release(barrier, eventId);
    }
}

// The first tap whose filter gives a point wins and the rest are not asked. With an origin of 100,
// a report at x 150 reaches the filter as 50, and an answer of 40 moves the pointer to 140.
void GnomeEventTapFactory::handlePointerInside(const ShellPointerReport& report) {
    const Point global{report.x - origin_.x, report.y - origin_.y};
    for (const auto& tap : activeTaps()) {
        const platform::PointerEvent event{global, modifierKeysOf(report.modifiers)};
        if (const auto nudged = tap->filter(event)) {
            service_.movePointer(nudged->x + origin_.x, nudged->y + origin_.y);
            return;
        }
    }
}

} // namespace quillmere::gnome
