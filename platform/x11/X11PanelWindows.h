#pragma once

#include "PanelWindowRule.h"
#include "X11Connection.h"
#include "X11DisplayList.h"
#include "platform/MainQueue.h"
#include "platform/linux/PlacementSource.h"

#include <X11/Xlib.h>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace quillmere::x11 {

// The panels an X server shows, whatever they are, by their windows
// (findPanel): every top-level window and every window a window manager's
// frame holds, mapped or not. Looked at again soon after a window is made,
// mapped, unmapped, reparented or destroyed, and after a panel's window
// moves, changes its properties or its input shape, or the displays change;
// handle() takes the connection's events.
class X11PanelWindows final : public desktop::PlacementSource {
public:
    X11PanelWindows(X11Connection& connection, X11DisplayList& displays,
                    platform::MainQueue& queue);
    ~X11PanelWindows() override;
    X11PanelWindows(const X11PanelWindows&) = delete;
    X11PanelWindows& operator=(const X11PanelWindows&) = delete;

    std::vector<platform::DockPlacement> placements() const override;
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;
    bool infers() const override { return true; }
    // Those at KWin's own edge for the panel, which KWin reveals it at.
    std::vector<platform::DockPlacement> surePlacements() const override;

    void handle(const XEvent& event);

private:
    // Reads every window again and tells the subscribers when the panels differ.
    void look();
    void lookSoon();
    struct Found {
        std::vector<platform::DockPlacement> all;
        std::vector<platform::DockPlacement> sure;
        friend bool operator==(const Found&, const Found&) = default;
    };
    Found find();
    // What the rule needs of one window, or nothing for a window not typed DOCK.
    std::optional<PanelWindow> read(Window window, int parentX, int parentY,
                                    const XWindowAttributes& attributes);
    void watch(const std::set<Window>& docks);

    X11Connection& connection_;
    X11DisplayList& displays_;
    platform::MainQueue& queue_;
    struct Atoms {
        Atom type = None;
        Atom dock = None;
        Atom screenEdgeShow = None;
        Atom strutPartial = None;
        Atom strut = None;
    } atoms_;
    int shapeEventBase_ = -1;
    bool isLookPending_ = false;
    std::set<Window> watched_;
    Found found_;
    std::unique_ptr<platform::Subscription> displayWatch_;
    platform::Subscribers subscribers_;
    // Held weakly by the tasks it submits, which do nothing once it is gone.
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

} // namespace quillmere::x11
