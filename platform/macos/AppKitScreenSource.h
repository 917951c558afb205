/*
 * Declares the AppKit implementation of ScreenSource, which lists the native screens and reports
 * changes through the subscription it returns.
 */
#pragma once

#include "ScreenSource.h"

namespace quillmere::macos {

// NSScreen's list and NSApplicationDidChangeScreenParametersNotification.
class AppKitScreenSource final : public ScreenSource {
public:
    std::vector<NativeScreen> screens() const override;
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;
};

} // namespace quillmere::macos
