#pragma once

#include "PermissionPanels.h"
#include "platform/Geometry.h"

#include <cstddef>
#include <optional>
#include <span>

// Where the application's windows go. Everything is in desktop space (origin
// at the primary display's bottom-left, y upwards) and origins are
// bottom-left corners; the shell only applies the results.
namespace quillmere::QuillmereWindowPlacement {

inline constexpr Size mainWindowSize{700, 516};
inline constexpr Size settingsWindowSize{420, 476};
inline constexpr double guideOffsetFromCentre = 320;
inline constexpr double guideEdgeMargin = 20;

// Centres the main window in the main screen's visible frame.
Point mainWindowOrigin(const Rect& mainScreenVisibleFrame);

// Centres the settings window (of `window`'s size: it may be resizable) over
// the main window, or without one in the main screen's visible frame; nothing
// when there is neither.
std::optional<Point> settingsWindowOrigin(const std::optional<Rect>& mainWindowFrame,
                                          const std::optional<Rect>& mainScreenVisibleFrame,
                                          Size window = settingsWindowSize);

struct ScreenArea {
    Rect frame;
    Rect visibleFrame;
    bool isMain = false;
};

// The guide stands right of the centre of the screen under the pointer (else
// the key window's screen, else the main one), at least 20 points inside its
// visible frame; the right and top limits win when both cannot be met.
// Nothing means: centre the window, there is no screen to go by.
std::optional<Point> guideWindowOrigin(std::span<const ScreenArea> screens,
                                       const std::optional<Point>& pointer,
                                       const std::optional<std::size_t>& keyWindowScreen,
                                       Size window);

} // namespace quillmere::QuillmereWindowPlacement
