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
// Beyond these the compositor's mask carries button and internal bits.
constexpr unsigned clutterModifierKeys =
    clutterShift | clutterControl | clutterAlt | clutterMod4 | clutterSuper;

int pixel(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

std::uint64_t eventFlagsOf(unsigned clutterModifiers) {
    std::uint64_t flags = 0;
    if (clutterModifiers & clutterAlt) {
        flags |= 0x80000;
    }
    if (clutterModifiers & clutterControl) {
        flags |= 0x40000;
    }
    if (clutterModifiers & clutterShift) {
        flags |= 0x20000;
    }
    if (clutterModifiers & (clutterMod4 | clutterSuper)) {
        flags |= 0x100000;
    }
    return flags;
}

struct GnomeEventTapFactory::TapState {
    platform::PointerFilter filter;
    bool alive = true;
    bool enabled = true;
    std::vector<TriggerZone> zones;
};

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

GnomeEventTapFactory::~GnomeEventTapFactory() = default;

std::unique_ptr<platform::EventTap> GnomeEventTapFactory::create(platform::PointerFilter filter) {
    if (!service_.answers()) {
        return nullptr;
    }
    auto state = std::make_shared<TapState>();
    state->filter = std::move(filter);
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
    return lines == other.lines && watches == other.watches &&
           (lines.isEmpty() || origin == other.origin);
}

void GnomeEventTapFactory::layOutAgain() {
    if (layoutDue_) {
        return;
    }
    layoutDue_ = true;
    queue_.submit([this, alive = std::weak_ptr<bool>(lifetime_)] {
        if (alive.lock()) {
            sendLayout();
        }
    });
}

void GnomeEventTapFactory::sendAgain() {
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
    std::vector<ShellBarrier> barriers;
    for (const auto& tap : activeTaps()) {
        const std::vector<x11::BarrierLine> tapLines =
            x11::layOutBarriers(tap->zones, arrangement_.globalFrames);
        for (const auto& line : tapLines) {
            laidOut.push_back({tap, line});
        }
        const std::vector<ShellBarrier> shell = shellBarriers(tapLines, layout.origin);
        barriers.insert(barriers.end(), shell.begin(), shell.end());
        for (const TriggerZone& zone : tap->zones) {
            const int x0 = pixel(zone.rect.minX());
            const int y0 = pixel(zone.rect.minY());
            layout.watches.push_back({x0 + layout.origin.x, y0 + layout.origin.y,
                                      pixel(zone.rect.maxX()) - x0, pixel(zone.rect.maxY()) - y0});
        }
    }
    for (const ShellBarrier& b : barriers) {
        layout.lines.push_back({b.x1, b.y1, b.x2, b.y2, b.directions});
    }
    sent_ = std::move(barriers);
    origin_ = layout.origin;
    // The same lines may now belong to another tap (a restarted guard).
    laidOut_ = std::move(laidOut);
    if (held_ == layout) {
        return;
    }
    standing_.clear();
    sequences_.clear();
    accepted_ = false;
    const unsigned generation = ++generation_;
    if (!service_.answers()) {
        held_.reset();
        return;
    }
    held_ = layout;
    service_.setBarriers(layout.lines, layout.watches,
                         [this, generation, alive = std::weak_ptr<bool>(lifetime_)](
                             std::optional<std::vector<unsigned>> ids) {
                             if (!alive.lock() || generation != generation_) {
                                 return; // a later layout replaced this one
                             }
                             accepted_ = ids && ids->size() == laidOut_.size();
                             if (!accepted_) {
                                 held_.reset();
                                 return;
                             }
                             for (std::size_t i = 0; i < ids->size(); ++i) {
                                 standing_[(*ids)[i]] = i;
                             }
                         });
}

void GnomeEventTapFactory::handleHit(const ShellHit& hit) {
    const auto found = standing_.find(hit.barrier);
    if (found == standing_.end()) {
        return; // from a layout that has been replaced
    }
    const auto tap = laidOut_[found->second].tap.lock();
    const x11::BarrierLine line = laidOut_[found->second].line;
    if (!tap || !tap->alive || !tap->enabled) {
        return;
    }
    const auto known = sequences_.find(hit.barrier);
    if (known != sequences_.end()) {
        Sequence& sequence = known->second;
        sequence.eventId = hit.eventId;
        if (sequence.passed) {
            service_.release(hit.barrier, hit.eventId);
            return;
        }
        if (sequence.modifiers == hit.modifiers) {
            return; // still pushing: decided already
        }
        sequence.modifiers = hit.modifiers;
    } else {
        if (!x11::pushesInto(line, pixel(hit.dx), pixel(hit.dy))) {
            return; // a brush against the line, not a push in
        }
        sequences_[hit.barrier] = {hit.eventId, hit.modifiers, false};
    }
    // Where the push would have landed, in global display space.
    const x11::PixelPoint beyond =
        x11::pixelBeyond(line, pixel(hit.x) - origin_.x, pixel(hit.y) - origin_.y);
    const platform::PointerEvent event{pointerMovedEventType, eventFlagsOf(hit.modifiers),
                                       Point{double(beyond.x), double(beyond.y)}};
    if (!tap->filter(event)) {
        sequences_[hit.barrier].passed = true;
        service_.release(hit.barrier, hit.eventId);
    }
}

void GnomeEventTapFactory::handleLeft(unsigned barrier) {
    sequences_.erase(barrier);
}

void GnomeEventTapFactory::handlePointerInside(const ShellPointerReport& report) {
    const Point global{report.x - origin_.x, report.y - origin_.y};
    for (const auto& tap : activeTaps()) {
        const platform::PointerEvent event{pointerMovedEventType, eventFlagsOf(report.modifiers),
                                           global};
        if (const auto nudged = tap->filter(event)) {
            service_.movePointer(nudged->x + origin_.x, nudged->y + origin_.y);
            return;
        }
    }
}

} // namespace quillmere::gnome
