/*
 * Computes window origins from rectangles alone, without touching a window. Main and settings
 * windows are centred in a given area. The guide first picks a screen, then is offset from that
 * screen's centre and held within its margins.
 */
#include "QuillmereWindowPlacement.h"

#include <algorithm>

namespace quillmere::QuillmereWindowPlacement {

namespace {

// A 420 by 476 window over a 700 by 516 area at (0, 0) gets the origin (140, 20).
Point centredIn(const Rect& area, Size window) {
    return {area.midX() - window.width / 2, area.midY() - window.height / 2};
}

const ScreenArea* chooseGuideScreen(std::span<const ScreenArea> screens,
                                    const std::optional<Point>& pointer,
                                    const std::optional<std::size_t>& keyWindowScreen) {
    if (pointer) {
        // Tests the full frame, so a pointer outside the visible frame still selects its screen;
        // one on no screen falls through to the next choice.
        auto underPointer = std::find_if(screens.begin(), screens.end(), [&](const ScreenArea& s) {
            return s.frame.contains(*pointer);
        });
        if (underPointer != screens.end()) {
            return &*underPointer;
        }
    }
    // An index past the end of the list is ignored in favour of the main screen.
    if (keyWindowScreen && *keyWindowScreen < screens.size()) {
        return &screens[*keyWindowScreen];
    }
    auto main =
        std::find_if(screens.begin(), screens.end(), [](const ScreenArea& s) { return s.isMain; });
    if (main != screens.end()) {
        return &*main;
    }
    return screens.empty() ? nullptr : &screens.front();
}

} // namespace

Point mainWindowOrigin(const Rect& mainScreenVisibleFrame) {
    return centredIn(mainScreenVisibleFrame, mainWindowSize);
}

std::optional<Point> settingsWindowOrigin(const std::optional<Rect>& mainWindowFrame,
                                          const std::optional<Rect>& mainScreenVisibleFrame,
                                          Size window) {
    if (mainWindowFrame) {
        return centredIn(*mainWindowFrame, window);
    }
    if (mainScreenVisibleFrame) {
        return centredIn(*mainScreenVisibleFrame, window);
    }
    return std::nullopt;
}

std::optional<Point> guideWindowOrigin(std::span<const ScreenArea> screens,
                                       const std::optional<Point>& pointer,
                                       const std::optional<std::size_t>& keyWindowScreen,
                                       Size window) {
    const ScreenArea* screen = chooseGuideScreen(screens, pointer, keyWindowScreen);
    if (screen == nullptr) {
        return std::nullopt;
    }
    const Rect& v = screen->visibleFrame;
    double x = std::max(v.midX() + guideOffsetFromCentre, v.minX() + guideEdgeMargin);
    // The upper limit is applied last and so wins. In a visible frame 1440 wide from 0, a window
    // 400 wide starts at 1040 and is pulled back to 1020.
    x = std::min(x, v.maxX() - window.width - guideEdgeMargin);
    double y = std::max(v.midY() - window.height / 2, v.minY() + guideEdgeMargin);
    // With a height of 600 and a window 580 high, y goes from 10 to 20, then to 0: the top margin
    // holds, the bottom one does not.
    y = std::min(y, v.maxY() - window.height - guideEdgeMargin);
    return Point{x, y};
}

} // namespace quillmere::QuillmereWindowPlacement
