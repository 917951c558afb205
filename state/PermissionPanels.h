#pragma once

#include "platform/Geometry.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

// How the permission alert and the guide window reach the screen. The shell
// implements these with real windows; tests answer them directly.
namespace quillmere {

enum class PermissionGuideState { checking, success, timeout };

// The permission alert. It stays up until the user answers it, while the
// main loop goes on serving everything else; the answer arrives through the
// callbacks it was made with.
class AlertPanel {
public:
    virtual ~AlertPanel() = default;
    // Centres the panel on the screen and shows it, then returns.
    virtual void show() = 0;
    // Takes the panel down; none of its callbacks runs after this.
    virtual void close() = 0;
};

class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Brings the application to the front.
    virtual void activateApplication() = 0;
    // The alert's two buttons call onOpenSettings and onCancel (Return and
    // Escape too); its close button counts as "Not Now" and calls onCancel.
    virtual std::unique_ptr<AlertPanel> createAlertPanel(std::function<void()> onOpenSettings,
                                                         std::function<void()> onCancel) = 0;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The floating, non-activating guide panel. Coordinates in desktop space
// (origin at the primary display's bottom-left, y upwards), as the placement rules use.
class GuidePanel {
public:
    virtual ~GuidePanel() = default;
    virtual void setState(PermissionGuideState state) = 0;
    virtual Size frameSize() const = 0;
    // Bottom-left corner of the window.
    virtual void setFrameOrigin(Point origin) = 0;
    virtual void center() = 0;
    virtual void orderFrontRegardless() = 0;
    virtual void makeKeyWindow() = 0;
    // Hides it; the panel lives on for the next show.
    virtual void close() = 0;
};

class GuidePresenter {
public:
    virtual ~GuidePresenter() = default;
    // Made once, on the first show. Its close and "Done" buttons call onClose.
    virtual std::unique_ptr<GuidePanel> createGuidePanel(std::function<void()> onClose) = 0;
    // Desktop space.
    virtual std::optional<Point> pointerLocation() const = 0;
    // Index in the display list's screens() of the screen holding the key window, if any.
    virtual std::optional<std::size_t> keyWindowScreenIndex() const = 0;
};

} // namespace quillmere
