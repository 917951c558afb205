#include "MacEventTapFactory.h"

#include <ApplicationServices/ApplicationServices.h>

namespace quillmere::macos {

namespace {

CGEventRef handle(CGEventTapProxy, CGEventType type, CGEventRef event, void* userInfo) {
    const auto* filter = static_cast<const platform::PointerFilter*>(userInfo);
    if (filter == nullptr) {
        return event;
    }
    // The system's notices that it disabled the tap carry no pointer state.
    if (type == kCGEventTapDisabledByTimeout || type == kCGEventTapDisabledByUserInput) {
        (*filter)({.type = type, .flags = 0, .location = {}});
        return event;
    }
    const CGPoint location = CGEventGetLocation(event);
    const std::optional<Point> moved = (*filter)(
        {.type = type, .flags = CGEventGetFlags(event), .location = {location.x, location.y}});
    if (moved) {
        CGEventSetLocation(event, CGPoint{moved->x, moved->y});
    }
    return event;
}

} // namespace

std::unique_ptr<MacEventTap> MacEventTap::install(platform::PointerFilter filter) {
    std::unique_ptr<MacEventTap> tap(new MacEventTap(std::move(filter)));
    // Appended after the session's other taps, so none of them moves the
    // pointer back into a zone after us. Drags and clicks pass untapped.
    tap->port_ = CFOwned<CFMachPortRef>(
        CGEventTapCreate(kCGSessionEventTap, kCGTailAppendEventTap, kCGEventTapOptionDefault,
                         CGEventMask{1} << kCGEventMouseMoved, &handle, &tap->filter_));
    if (!tap->port_) {
        return nullptr;
    }
    tap->source_ = CFOwned<CFRunLoopSourceRef>(
        CFMachPortCreateRunLoopSource(kCFAllocatorDefault, tap->port_.get(), 0));
    if (!tap->source_) {
        return nullptr;
    }
    CFRunLoopAddSource(CFRunLoopGetMain(), tap->source_.get(), kCFRunLoopCommonModes);
    return tap;
}

// Also for a tap whose installation failed half-way.
MacEventTap::~MacEventTap() {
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

std::unique_ptr<platform::EventTap> MacEventTapFactory::create(platform::PointerFilter filter) {
    return MacEventTap::install(std::move(filter));
}

} // namespace quillmere::macos
