#pragma once

#include "engine/QuillmereModifier.h"
#include "engine/QuillmerePlatformText.h"
#include "platform/AccessibilityTrust.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The words that name the platform's own places, keys, displays and pages.
// Each platform's folder holds its own (shell/linux, shell/macos); the build
// picks one. Plain C++, so that every table is tested on any build.
class PlatformTexts final {
public:
    PlatformTexts() = delete;

    // On Linux the permission texts follow what the session's trust takes; on
    // macOS they always name the Accessibility permission.
    static TextPair text(PlatformText text, platform::TrustGrant grant);
    // The hint shown while the dock's pop-up is prevented, for a dock that
    // still shows: the found dock's own option that hides it (dockName as the
    // dock reports it), or a general one when none was found.
    static TextPair dockHidingHint(const std::optional<std::string>& dockName);
    // What is said when the dock's settings could not be opened: where the
    // found dock keeps them, where only the dock itself reaches them, or the
    // general notice.
    static TextPair dockSettingsNotice(const std::optional<std::string>& dockName);
    // The same in both languages: how the platform's keyboards name the key.
    // The stored raw value stays.
    static std::string_view shortcutText(QuillmereModifier modifier);
    // A display's stand-by name from its position in the list, where the
    // platform has one; otherwise it is only counted.
    static std::optional<TextPair> fallbackDisplayName(std::size_t position);
    // Where the privacy policy and support are, as shown.
    static std::string privacyPolicyAddress();
    static std::string supportAddress();
    // What opens to reach support: the shown address, or a mail to it.
    static std::string supportLink();
};

} // namespace quillmere
