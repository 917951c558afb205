/*
 * Hands out taps that list themselves with their factory while they exist, so a test can push
 * movements through the newest one. The factory must outlive its taps.
 */
#include "FakeEventTapFactory.h"

#include <algorithm>
#include <utility>

namespace quillmere::fake {

FakeEventTap::FakeEventTap(FakeEventTapFactory& factory, platform::TapHandlers handlers)
    : factory_(factory), handlers_(std::move(handlers)) {
    factory_.live_.push_back(this);
}

FakeEventTap::~FakeEventTap() {
    std::erase(factory_.live_, this);
}

std::unique_ptr<platform::EventTap> FakeEventTapFactory::create(platform::TapHandlers handlers) {
    // A refusal leaves createdCount as it was.
    if (refusesTaps) {
        return nullptr;
    }
    ++createdCount;
    return std::make_unique<FakeEventTap>(*this, std::move(handlers));
}

std::optional<Point> FakeEventTapFactory::move(Point location, platform::ModifierKeys modifiers) {
    FakeEventTap* tap = liveTap();
    if (tap == nullptr || !tap->isEnabled()) {
        return std::nullopt;
    }
    // This too can answer nothing, when the filter lets the movement pass unchanged.
    return tap->deliver({location, modifiers});
}

} // namespace quillmere::fake
