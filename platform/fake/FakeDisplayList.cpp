#include "FakeDisplayList.h"

#include <algorithm>
#include <utility>

namespace quillmere::fake {

std::unique_ptr<platform::Subscription> FakeDisplayList::subscribe(std::function<void()> onChange) {
    auto slot = std::make_shared<Slot>(Slot{std::move(onChange)});
    slots_.push_back(slot);
    return std::make_unique<platform::SlotSubscription>(slot);
}

void FakeDisplayList::change(std::vector<platform::ScreenDescription> screens) {
    screens_ = std::move(screens);
    notify();
}

void FakeDisplayList::notify() {
    std::erase_if(slots_, [](const std::weak_ptr<Slot>& s) { return s.expired(); });
    const auto snapshot = slots_;
    for (const auto& weak : snapshot) {
        if (auto slot = weak.lock()) {
            slot->onChange();
        }
    }
}

std::size_t FakeDisplayList::subscriberCount() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s.expired(); }));
}

platform::ScreenDescription makeScreen(Rect desktopFrame, std::uint32_t number, std::string name,
                                       std::optional<std::string> uuid) {
    platform::ScreenDescription screen;
    screen.frame = desktopFrame;
    screen.visibleFrame = desktopFrame;
    screen.name = std::move(name);
    screen.screenNumber = number;
    screen.bitsPerSample = 8;
    screen.colorSpaceName = "NSCalibratedRGBColorSpace";
    screen.uuid = std::move(uuid);
    return screen;
}

} // namespace quillmere::fake
