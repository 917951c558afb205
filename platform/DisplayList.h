#pragma once

#include "Geometry.h"
#include "Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillmere::platform {

// One connected screen as the platform describes it.
struct ScreenDescription {
    Rect frame;        // desktop space: origin at the primary's bottom-left, y upwards
    Rect visibleFrame; // desktop space, without panels and docks
    std::string name;  // the platform's name for it; may be blank
    std::optional<std::uint32_t> screenNumber;
    std::optional<std::int64_t> bitsPerSample;
    std::optional<std::string> colorSpaceName;
    std::optional<std::string> uuid; // canonical 36-character upper-case text
    // The UUID an earlier version gave the same display, so that a choice
    // stored under it is still found.
    std::optional<std::string> formerUuid;
    bool isMain = false;
    bool isBuiltIn = false;
};

class DisplayList {
public:
    virtual ~DisplayList() = default;
    // Primary first; read afresh on every call.
    virtual std::vector<ScreenDescription> screens() const = 0;
    // Called on the main thread after each change of the display configuration.
    virtual std::unique_ptr<Subscription> subscribe(std::function<void()> onChange) = 0;
};

} // namespace quillmere::platform
