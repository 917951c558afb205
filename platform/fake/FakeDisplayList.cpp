/*
 * An in-memory display list for tests, with builders for the screens it holds. A test replaces the
 * arrangement and the subscribers are called synchronously, inside change() or notify(), with no
 * queue between.
 */
#include "FakeDisplayList.h"

#include <algorithm>
#include <utility>

namespace quillmere::fake {

std::unique_ptr<platform::Subscription> FakeDisplayList::subscribe(std::function<void()> onChange) {
    return subscribers_.add(std::move(onChange));
}

// The new arrangement is stored before anyone is told, so a callback that reads screens() already
// sees it.
void FakeDisplayList::change(std::vector<platform::ScreenDescription> screens) {
    screens_ = std::move(screens);
    notify();
}

void FakeDisplayList::notify() {
    subscribers_.notify();
}

std::size_t FakeDisplayList::subscriberCount() const {
    return subscribers_.count();
}

platform::ScreenDescription makeScreen(Rect frame, std::uint32_t number, std::string name,
                                       std::optional<std::string> uuid) {
    platform::ScreenDescription screen;
    screen.frame = frame;
    screen.visibleFrame = frame;
    screen.name = std::move(name);
    screen.number = number;
    screen.identity =
        platform::ScreenIdentity::of({.number = number,
                                      .width = frame.width,
                                      .height = frame.height,
                                      .uuid = std::move(uuid),
                                      .colour = platform::ScreenIdentity::unnamedColourSpace()});
    return screen;
}

// Recomputed from the screen's present number and frame, not read from its identity, so it differs
// from the stored text once a test alters either. The colour format must stay the one makeScreen
// uses.
std::string legacyIdentifier(const platform::ScreenDescription& screen) {
    return platform::ScreenIdentity::legacyIdentifier(
        {.number = screen.number,
         .width = screen.frame.width,
         .height = screen.frame.height,
         .colour = platform::ScreenIdentity::unnamedColourSpace()});
}

} // namespace quillmere::fake
