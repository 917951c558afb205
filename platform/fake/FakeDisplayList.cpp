/*
 * Keeps a display arrangement in memory and tells subscribers about it through a shared subscriber
 * list. A change is stored before the telling, so a callback that reads the screens sees the new
 * arrangement.
 */
#include "FakeDisplayList.h"

#include <algorithm>
#include <utility>

namespace quillmere::fake {

std::unique_ptr<platform::Subscription> FakeDisplayList::subscribe(std::function<void()> onChange) {
    return subscribers_.add(std::move(onChange));
}

void FakeDisplayList::change(std::vector<platform::ScreenDescription> screens) {
    screens_ = std::move(screens);
    notify();
}

void FakeDisplayList::notify() {
    subscribers_.notify();
}

// A destroyed handle stops counting at once, before its slot is purged by the next subscription.
std::size_t FakeDisplayList::subscriberCount() const {
    return subscribers_.count();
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
