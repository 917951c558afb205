#pragma once

#include "Geometry.h"
#include "ScreenIdentity.h"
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
    Rect frame;        // global display space
    Rect visibleFrame; // global display space, without panels and docks
    std::string name;  // the platform's name for it; may be blank
    // Names the display while it stays connected; none when the platform has
    // no such number for it.
    std::optional<std::uint32_t> number;
    ScreenIdentity identity;
    // How docks and panels name the display (see DockDisplay): its output's
    // connector name ("DP-1"), and its place in the desktop's own list of
    // monitors, from 0. Blank and none where the platform has no such thing.
    std::string output;
    std::optional<int> monitor;
    bool isMain = false;
    bool isBuiltIn = false;

    friend bool operator==(const ScreenDescription&, const ScreenDescription&) = default;
};

class DisplayList {
public:
    virtual ~DisplayList() = default;
    // Primary first; read afresh on every call.
    virtual std::vector<ScreenDescription> screens() const = 0;
    // Called on the main thread after each change of the display configuration.
    virtual std::unique_ptr<Subscription> subscribe(std::function<void()> onChange) = 0;
    // The screen the pointer is on, from a platform that knows it better than
    // the windows' own connection does (on Wayland an X client sees the
    // pointer only over its own windows); none where that connection's answer
    // stands.
    virtual std::optional<ScreenDescription> screenUnderPointer() const { return std::nullopt; }
};

} // namespace quillmere::platform
