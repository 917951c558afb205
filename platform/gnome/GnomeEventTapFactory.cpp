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

GnomeEventTapFactory::GnomeEventTapFactory(ShellConnection& connection,
                                           const GnomeDisplayList& displays)
    : connection_(connection), displays_(displays) {
    connection_.onHit = [this](const ShellHit& hit) { handleHit(hit); };
    connection_.onLeft = [this](unsigned barrier, unsigned) { handleLeft(barrier); };
    connection_.onPointerInside = [this](const ShellPointerReport& r) { handlePointerInside(r); };
}

GnomeEventTapFactory::~GnomeEventTapFactory() {
    connection_.onHit = nullptr;
    connection_.onLeft = nullptr;
    connection_.onPointerInside = nullptr;
}

std::unique_ptr<platform::EventTap> GnomeEventTapFactory::create(platform::TapHandlers handlers) {
    if (!connection_.answers()) {
        return nullptr;
    }
    auto state = std::make_shared<TapState>();
    state->filter = std::move(handlers.filter);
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

void GnomeEventTapFactory::layOutAgain() {
    const ShellArrangement& arrangement = displays_.arrangement();
    origin_ = arrangement.origin;
    std::vector<Standing> laidOut;
    QList<ShellArea> watches;
    std::vector<desktop::BarrierLine> barriers;
    for (const auto& tap : activeTaps()) {
        const std::vector<desktop::BarrierLine> tapLines =
            desktop::layOutBarriers(tap->zones, arrangement.globalFrames);
        for (const auto& line : tapLines) {
            laidOut.push_back({tap, line});
        }
        const std::vector<desktop::BarrierLine> shell = shellBarriers(tapLines, origin_);
        barriers.insert(barriers.end(), shell.begin(), shell.end());
        for (const TriggerZone& zone : tap->zones) {
            const int x0 = pixel(zone.rect.minX());
            const int y0 = pixel(zone.rect.minY());
            watches.push_back({x0 + origin_.x, y0 + origin_.y, pixel(zone.rect.maxX()) - x0,
                               pixel(zone.rect.maxY()) - y0});
        }
    }
    const QList<desktop::BarrierLine> lines(barriers.begin(), barriers.end());
    sent_ = std::move(barriers);
    standing_.clear();
    sequences_.clear();
    accepted_ = false;
    const unsigned generation = ++generation_;
    if (!connection_.answers()) {
        return;
    }
    connection_.setBarriers(
        lines, watches,
        [this, generation, laidOut = std::move(laidOut),
         alive = std::weak_ptr<bool>(lifetime_)](std::optional<std::vector<unsigned>> ids) {
            if (!alive.lock() || generation != generation_) {
                return; // a later layout replaced this one
            }
            accepted_ = ids && ids->size() == laidOut.size();
            if (!accepted_) {
                return;
            }
            for (std::size_t i = 0; i < ids->size(); ++i) {
                standing_[(*ids)[i]] = laidOut[i];
            }
        });
}

void GnomeEventTapFactory::handleHit(const ShellHit& hit) {
    const auto found = standing_.find(hit.barrier);
    if (found == standing_.end()) {
        return; // from a layout that has been replaced
    }
    const auto tap = found->second.tap.lock();
    const desktop::BarrierLine line = found->second.line;
    if (!tap || !tap->alive || !tap->enabled) {
        return;
    }
    const auto known = sequences_.find(hit.barrier);
    if (known != sequences_.end()) {
        Sequence& sequence = known->second;
        sequence.eventId = hit.eventId;
        if (sequence.passed) {
            connection_.release(hit.barrier, hit.eventId);
            return;
        }
        if (sequence.modifiers == hit.modifiers) {
            return; // still pushing: decided already
        }
        sequence.modifiers = hit.modifiers;
    } else {
        if (!desktop::pushesInto(line, pixel(hit.dx), pixel(hit.dy))) {
            return; // a brush against the line, not a push in
        }
        sequences_[hit.barrier] = {hit.eventId, hit.modifiers, false};
    }
    // Where the push would have landed, in global display space.
    const desktop::PixelPoint beyond =
        desktop::pixelBeyond(line, pixel(hit.x) - origin_.x, pixel(hit.y) - origin_.y);
    const platform::PointerEvent event{Point{double(beyond.x), double(beyond.y)},
                                       modifierKeysOf(hit.modifiers)};
    // The filter may lay the barriers out again before it returns.
    const bool blocked = tap->filter(event).has_value();
    const auto still = sequences_.find(hit.barrier);
    if (!blocked && still != sequences_.end()) {
        still->second.passed = true;
        connection_.release(hit.barrier, hit.eventId);
    }
}

void GnomeEventTapFactory::handleLeft(unsigned barrier) {
    sequences_.erase(barrier);
}

void GnomeEventTapFactory::handlePointerInside(const ShellPointerReport& report) {
    const Point global{report.x - origin_.x, report.y - origin_.y};
    for (const auto& tap : activeTaps()) {
        const platform::PointerEvent event{global, modifierKeysOf(report.modifiers)};
        if (const auto nudged = tap->filter(event)) {
            connection_.movePointer(nudged->x + origin_.x, nudged->y + origin_.y);
            return;
        }
    }
}

} // namespace quillmere::gnome
