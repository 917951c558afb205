#include "FakeEventTapFactory.h"

#include <algorithm>
#include <utility>

namespace quillmere::fake {

FakeEventTap::FakeEventTap(FakeEventTapFactory& factory, platform::PointerFilter filter)
    : factory_(factory), filter_(std::move(filter)) {
    factory_.live_.push_back(this);
}

FakeEventTap::~FakeEventTap() { std::erase(factory_.live_, this); }

std::unique_ptr<platform::EventTap> FakeEventTapFactory::create(platform::PointerFilter filter) {
    if (refusesTaps) {
        return nullptr;
    }
    ++createdCount;
    return std::make_unique<FakeEventTap>(*this, std::move(filter));
}

std::optional<Point> FakeEventTapFactory::move(Point location, std::uint64_t flags, std::uint32_t type) {
    FakeEventTap* tap = liveTap();
    if (tap == nullptr || (!tap->isEnabled() && type < 0xFFFFFFFEu)) {
        return std::nullopt;
    }
    return tap->deliver({type, flags, location});
}

} // namespace quillmere::fake
