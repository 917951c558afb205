#pragma once

#include "platform/Geometry.h"
#include "platform/Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::macos {

// What AppKit's screen object tells about one screen.
struct NativeScreen {
    Rect frame;        // AppKit's: origin at the primary's bottom-left, y upwards
    Rect visibleFrame; // AppKit's
    std::string localizedName;
    // The device description's NSScreenNumber, NSDeviceBitsPerSample and NSDeviceColorSpaceName.
    std::optional<std::uint32_t> screenNumber;
    std::optional<std::int64_t> bitsPerSample;
    std::optional<std::string> colorSpaceName;
};

// AppKit's screen list and its change notification, kept apart because they
// need Objective-C.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // Primary (the menu bar's screen) first.
    virtual std::vector<NativeScreen> screens() const = 0;
    // On the main thread after each change of the screen parameters.
    virtual std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) = 0;
};

} // namespace quillmere::macos
