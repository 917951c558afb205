/*
 * Declares a reader of the Dock's preferences in which synchronizing, reading for one host and the
 * standard search are separate calls.
 */
#pragma once

#include "CFOwned.h"
#include "platform/DockPreferences.h"

namespace quillmere::macos {

// The Dock's domain, com.apple.dock, through CFPreferences.
class MacDockPreferences final : public platform::DockPreferences {
public:
    MacDockPreferences();

    void synchronize() override;
    std::optional<platform::PreferenceValue>
    copyValue(const std::string& key, platform::PreferenceHost host) const override;
    std::optional<platform::PreferenceValue> copyAppValue(const std::string& key) const override;

private:
    // Made once and reused by each call; being move-only, it also makes this class non-copyable.
    CFOwned<CFStringRef> domain_;
};

} // namespace quillmere::macos
