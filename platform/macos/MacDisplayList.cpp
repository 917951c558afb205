/*
 * Joins two sources into one description per screen: geometry and names from the ScreenSource,
 * identity and role from Core Graphics. The display number links them. Nothing is cached, and
 * subscriptions go straight to the source, so a listener calls screens() again after a change.
 */
#include "MacDisplayList.h"

#include "CFText.h"

#include <ApplicationServices/ApplicationServices.h>

namespace quillmere::macos {

std::optional<std::string> MacDisplayList::displayUuid(std::uint32_t displayNumber) {
    const CFOwned<CFUUIDRef> uuid(CGDisplayCreateUUIDFromDisplayID(displayNumber));
    // A number without a UUID ends here, before the null reference could reach CFUUIDCreateString.
    if (!uuid) {
        return std::nullopt;
    }
    const CFOwned<CFStringRef> text(CFUUIDCreateString(kCFAllocatorDefault, uuid.get()));
    return stdString(text.get());
}

std::vector<platform::ScreenDescription> MacDisplayList::screens() const {
    std::vector<platform::ScreenDescription> descriptions;
    // The list is a temporary that belongs to this loop, so its strings can be moved out.
    for (NativeScreen& screen : source_.screens()) {
        platform::ScreenDescription description;
        description.frame = screen.frame;
        description.visibleFrame = screen.visibleFrame;
        description.name = std::move(screen.localizedName);
        description.screenNumber = screen.screenNumber;
        description.bitsPerSample = screen.bitsPerSample;
        description.colorSpaceName = std::move(screen.colorSpaceName);
        // Without a number Core Graphics cannot be asked, and the three fields keep their
        // defaults.
        if (screen.screenNumber) {
            description.uuid = displayUuid(*screen.screenNumber);
            description.isMain = CGDisplayIsMain(*screen.screenNumber) != 0;
            description.isBuiltIn = CGDisplayIsBuiltin(*screen.screenNumber) != 0;
        }
        descriptions.push_back(std::move(description));
    }
    return descriptions;
}

std::unique_ptr<platform::Subscription> MacDisplayList::subscribe(std::function<void()> onChange) {
    return source_.subscribe(std::move(onChange));
}

} // namespace quillmere::macos
