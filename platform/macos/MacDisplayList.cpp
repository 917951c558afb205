/*
 * Describes the attached screens by joining what AppKit reports with what Core Graphics knows
 * under the same display number. Frames are flipped into coordinates that run downwards from the
 * primary's top-left, and each screen's identity is built from the gathered facts.
 */
#include "MacDisplayList.h"

#include "CFText.h"

#include <ApplicationServices/ApplicationServices.h>

namespace quillmere::macos {

// Both Core Foundation objects come from Create functions, so each is owned here and released on
// return.
std::optional<std::string> MacDisplayList::displayUuid(std::uint32_t displayNumber) {
    const CFOwned<CFUUIDRef> uuid(CGDisplayCreateUUIDFromDisplayID(displayNumber));
    if (!uuid) {
        return std::nullopt;
    }
    const CFOwned<CFStringRef> text(CFUUIDCreateString(kCFAllocatorDefault, uuid.get()));
    return stdString(text.get());
}

std::vector<platform::ScreenDescription> MacDisplayList::screens() const {
    std::vector<NativeScreen> natives = source_.screens();
    // AppKit's frames have their origin at the primary's bottom-left, y upwards.
    const double primaryHeight = natives.empty() ? 0 : natives.front().frame.height;
    // Relies on the primary being first in the list. With a primary 1080 high, a screen 900 high
    // standing on top of it has y 1080 and becomes 1080 - (1080 + 900) = -900.
    const auto toGlobal = [primaryHeight](const Rect& r) {
        return Rect{r.x, primaryHeight - (r.y + r.height), r.width, r.height};
    };
    std::vector<platform::ScreenDescription> descriptions;
    for (NativeScreen& screen : natives) {
        platform::ScreenDescription description;
        description.frame = toGlobal(screen.frame);
        description.visibleFrame = toGlobal(screen.visibleFrame);
        description.name = std::move(screen.localizedName);
        description.number = screen.screenNumber;
        platform::ScreenFacts facts{
            .number = screen.screenNumber,
            .width = screen.frame.width,
            .height = screen.frame.height,
            .colour = {screen.bitsPerSample, std::move(screen.colorSpaceName)}};
        // Without a number Core Graphics cannot be asked, so the UUID stays unset and both flags
        // keep their defaults.
        if (screen.screenNumber) {
            facts.uuid = displayUuid(*screen.screenNumber);
            description.isMain = CGDisplayIsMain(*screen.screenNumber) != 0;
            description.isBuiltIn = CGDisplayIsBuiltin(*screen.screenNumber) != 0;
        }
        // Must follow the UUID lookup, or the identity would be made without it.
        description.identity = platform::ScreenIdentity::of(facts);
        descriptions.push_back(std::move(description));
    }
    return descriptions;
}

std::unique_ptr<platform::Subscription> MacDisplayList::subscribe(std::function<void()> onChange) {
    return source_.subscribe(std::move(onChange));
}

} // namespace quillmere::macos
