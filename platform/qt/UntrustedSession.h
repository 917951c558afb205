#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/DisplayList.h"
#include "platform/Dock.h"
#include "platform/EventTap.h"

#include <memory>

namespace quillmere {

// The services of a session Quillmere cannot guard (no X server of its own,
// Wayland, missing extensions): the screens as Qt sees them, no trust and no
// taps, so the normal permission flow explains what is missing.
class UntrustedSession {
public:
    UntrustedSession();
    ~UntrustedSession();
    UntrustedSession(const UntrustedSession&) = delete;
    UntrustedSession& operator=(const UntrustedSession&) = delete;

    platform::DisplayList& displays();
    platform::EventTapFactory& taps();
    platform::AccessibilityTrust& trust();
    platform::Dock& dock();

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

} // namespace quillmere
