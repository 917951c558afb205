/*
 * Installs a system event tap for pointer movement and lets the caller's filter relocate each
 * event before it travels on. The factory calls install, which creates the port and then its run
 * loop source; from there the system calls handle with the address of the stored handlers. The
 * destructor detaches in the opposite order.
 */
#include "MacEventTapFactory.h"

namespace quillmere::macos {

namespace {

CGEventRef handle(CGEventTapProxy, CGEventType type, CGEventRef event, void* userInfo) {
    const auto* handlers = static_cast<const platform::TapHandlers*>(userInfo);
    if (handlers == nullptr) {
        return event;
    }
    // The system's notices that it disabled the tap carry no pointer state.
    if (type == kCGEventTapDisabledByTimeout || type == kCGEventTapDisabledByUserInput) {
        if (handlers->onDisabledBySystem) {
            handlers->onDisabledBySystem();
        }
        return event;
    }
    const CGPoint location = CGEventGetLocation(event);
    // The filter is called without a test, so it must be set. An empty result leaves the event as
    // it came; otherwise the same event is changed in place, and no new reference is handed back.
    const std::optional<Point> moved =
        handlers->filter({.location = {location.x, location.y},
                          .modifiers = modifierKeysOf(CGEventGetFlags(event))});
    if (moved) {
        CGEventSetLocation(event, CGPoint{moved->x, moved->y});
    }
    return event;
}

} // namespace

// The flags are independent bits: Control with Shift gives both keys, and flags outside these four
// are ignored.
platform::ModifierKeys modifierKeysOf(CGEventFlags flags) {
    platform::ModifierKeys keys;
    if (flags & kCGEventFlagMaskAlternate) {
        keys.add(platform::ModifierKey::alt);
    }
    if (flags & kCGEventFlagMaskControl) {
        keys.add(platform::ModifierKey::control);
    }
    if (flags & kCGEventFlagMaskShift) {
        keys.add(platform::ModifierKey::shift);
    }
    if (flags & kCGEventFlagMaskCommand) {
        keys.add(platform::ModifierKey::super);
    }
    return keys;
}

std::unique_ptr<MacEventTap> MacEventTap::install(platform::TapHandlers handlers) {
    // The handlers move into the heap object first, because the tap keeps their address for as
    // long as its port lives.
    std::unique_ptr<MacEventTap> tap(new MacEventTap(std::move(handlers)));
    // Appended after the session's other taps, so none of them moves the
    // pointer back into a zone after us. Drags and clicks pass untapped.
    tap->port_ = CFOwned<CFMachPortRef>(
        CGEventTapCreate(kCGSessionEventTap, kCGTailAppendEventTap, kCGEventTapOptionDefault,
                         CGEventMask{1} << kCGEventMouseMoved, &handle, &tap->handlers_));
    // Returning here destroys the half-built object, whose destructor handles a missing source or
    // port.
    if (!tap->port_) {
        return nullptr;
    }
    tap->source_ = CFOwned<CFRunLoopSourceRef>(
        CFMachPortCreateRunLoopSource(kCFAllocatorDefault, tap->port_.get(), 0));
    if (!tap->source_) {
        return nullptr;
    }
    // The main run loop is named explicitly, whichever thread installs the tap. The common modes
    // keep it served during menu and resize tracking as well.
    CFRunLoopAddSource(CFRunLoopGetMain(), tap->source_.get(), kCFRunLoopCommonModes);
    return tap;
}

// Also for a tap whose installation failed half-way.
MacEventTap::~MacEventTap() {
    // Detached before the port is invalidated, and both before the members release their
    // references.
    if (source_) {
        CFRunLoopRemoveSource(CFRunLoopGetMain(), source_.get(), kCFRunLoopCommonModes);
    }
    if (port_) {
        CFMachPortInvalidate(port_.get());
    }
}

void MacEventTap::setEnabled(bool enabled) {
    CGEventTapEnable(port_.get(), enabled);
}

std::unique_ptr<platform::EventTap> MacEventTapFactory::create(platform::TapHandlers handlers) {
    return MacEventTap::install(std::move(handlers));
}

} // namespace quillmere::macos
