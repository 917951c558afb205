#pragma once

#include "CFOwned.h"
#include "PropertyListValue.h"
#include "platform/Dock.h"

#include <optional>
#include <string>

namespace quillmere::macos {

// The Dock, from its own preference domain, com.apple.dock, read afresh on
// every question; its changes are not followed.
class MacDock final : public platform::Dock {
public:
    MacDock();

    // The Dock is always there: its edge from "orientation" (no value, or one
    // that is not text, is the bottom) and its hiding from "autohide".
    std::optional<platform::DockState> current() const override;
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

    // Any host, then the current host, then the platform's standard search,
    // after taking in what the Dock wrote since the last read.
    std::optional<PreferenceValue> readDockPreference(const std::string& key) const;

private:
    CFOwned<CFStringRef> domain_;
};

} // namespace quillmere::macos
