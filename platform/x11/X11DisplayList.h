#pragma once

#include "X11Connection.h"
#include "platform/DisplayList.h"
#include "platform/linux/BarrierLayout.h"

#include <functional>
#include <memory>
#include <vector>

namespace quillmere::x11 {

// The monitors as one reading: what the platform interface hands out, plus the
// pixel frames the pointer barriers are laid out in.
struct Arrangement {
    std::vector<platform::ScreenDescription> screens; // primary first
    std::vector<desktop::PixelRect> globalFrames;     // same order, global display space
    desktop::PixelPoint origin;                       // the primary's top-left in root coordinates
};

class X11DisplayList final : public platform::DisplayList {
public:
    explicit X11DisplayList(X11Connection& connection);

    std::vector<platform::ScreenDescription> screens() const override { return read().screens; }
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

    Arrangement read() const;
    // After RandR events: tells the subscribers when the screens now differ
    // from what they last heard.
    void handleConfigurationChange();

private:
    X11Connection& connection_;
    std::vector<platform::ScreenDescription> lastAnnounced_;
    platform::Subscribers subscribers_;
};

// eDP, LVDS and DSI connectors are laptop and tablet panels.
bool isBuiltInConnector(const std::string& connectorName);

} // namespace quillmere::x11
