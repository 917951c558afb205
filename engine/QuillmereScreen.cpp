/*
 * Answers questions about single screens from the descriptions it is handed, keeping no state of
 * its own. Finding a screen goes through the set of its current and former identifiers, so an
 * older identifier still leads to it.
 */
#include "QuillmereScreen.h"

namespace quillmere {

std::optional<std::uint32_t> quillmereDisplayID(const platform::ScreenDescription& screen) {
    return screen.number;
}

Rect quillmereDesktopRect(const Rect& global,
                          std::span<const platform::ScreenDescription> screens) {
    if (screens.empty()) {
        return global;
    }
    const double primaryHeight = screens.front().frame.height;
    // The y axis is flipped about the primary's height: with a height of 1080, a rectangle from y
    // 100 to 300 starts at 1080 - 300 = 780.
    return {global.minX(), primaryHeight - global.maxY(), global.width, global.height};
}

std::string quillmereIdentifier(const platform::ScreenDescription& screen) {
    return screen.identity.id;
}

std::set<std::string> quillmereMatchingIdentifiers(const platform::ScreenDescription& screen) {
    std::set<std::string> identifiers(screen.identity.formerIds.begin(),
                                      screen.identity.formerIds.end());
    identifiers.insert(screen.identity.id);
    return identifiers;
}

std::optional<platform::ScreenDescription>
quillmereFindScreen(const std::string& byIdentifier, const platform::DisplayList& displays) {
    for (const platform::ScreenDescription& screen : displays.screens()) {
        if (quillmereMatchingIdentifiers(screen).contains(byIdentifier)) {
            return screen;
        }
    }
    return std::nullopt;
}

} // namespace quillmere
