#pragma once

#include "platform/AccessibilityTrust.h"

#include <array>
#include <string_view>

namespace quillmere {

// Whose places and keys the texts name.
enum class TextPlatform { macOS, linuxDesktop };

// The one place the build decides it: a macOS build names macOS's own places;
// every other build is a Linux desktop's.
inline constexpr TextPlatform buildTextPlatform =
#if defined(__APPLE__)
    TextPlatform::macOS;
#else
    TextPlatform::linuxDesktop;
#endif

struct TextPair {
    std::string_view english;
    std::string_view chinese;
};

// The texts that name the system's own places, keys and permission.
enum class PlatformText {
    alertTitle,
    alertUse,
    alertPrivacy,
    alertOpenButton,
    guideInstruction,
    guideWaiting,
    guideSuccess,
    guideTimeout,
    settingsPrivacy,
    settingsPermissionButton,
    guardUntrusted,
    guardTapFailed,
    // Shown in place of a settings page where there is nothing to open.
    permissionNotice,
    // Shown when neither the dock's nor the desktop's settings could be opened.
    dockSettingsNotice,
};

inline constexpr std::array allPlatformTexts{
    PlatformText::alertTitle,       PlatformText::alertUse,
    PlatformText::alertPrivacy,     PlatformText::alertOpenButton,
    PlatformText::guideInstruction, PlatformText::guideWaiting,
    PlatformText::guideSuccess,     PlatformText::guideTimeout,
    PlatformText::settingsPrivacy,  PlatformText::settingsPermissionButton,
    PlatformText::guardUntrusted,   PlatformText::guardTapFailed,
    PlatformText::permissionNotice, PlatformText::dockSettingsNotice};

// Its name in the views, e.g. "alertTitle".
std::string_view platformTextName(PlatformText text);

// On Linux the permission texts follow what the session's trust takes; a
// macOS build always names the Accessibility permission.
TextPair platformText(PlatformText text, platform::TrustGrant grant,
                      TextPlatform platform = buildTextPlatform);

} // namespace quillmere
