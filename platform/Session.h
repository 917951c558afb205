#pragma once

#include "AccessibilityTrust.h"
#include "DisplayList.h"
#include "Dock.h"
#include "EventTap.h"
#include "LoginItem.h"

#include <string>

namespace quillmere::platform {

// What one desktop session offers: each backend is a Session, and one place
// per platform picks the one that serves this process. The services live as
// long as the session, which must outlive everything that uses them (taps,
// subscriptions).
class Session {
public:
    virtual ~Session() = default;

    virtual DisplayList& displays() = 0;
    virtual EventTapFactory& taps() = 0;
    // Whether taps can be installed, and what grants it where they cannot.
    virtual AccessibilityTrust& trust() = 0;
    virtual Dock& dock() = 0;
    virtual LoginItem& loginItem() = 0;
    // The backend's name for diagnosis, one lower-case word ("x11", "gnome").
    virtual std::string name() const = 0;
};

} // namespace quillmere::platform
