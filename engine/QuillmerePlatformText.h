#pragma once

#include "platform/AccessibilityTrust.h"

#include <array>
#include <optional>
#include <string>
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
    alertNotNowButton,
    // The guide's button while it waits, and once the permission is there.
    guideCancelButton,
    guideDoneButton,
    // The guide's button that opens where the permission is switched on; empty where none is.
    guideOpenButton,
    settingsShortcutHint,
    settingsSupportText,
    settingsSupportButton,
    // The language list's name for Chinese.
    languageChinese,
};

inline constexpr std::array allPlatformTexts{PlatformText::alertTitle,
                                             PlatformText::alertUse,
                                             PlatformText::alertPrivacy,
                                             PlatformText::alertOpenButton,
                                             PlatformText::guideInstruction,
                                             PlatformText::guideWaiting,
                                             PlatformText::guideSuccess,
                                             PlatformText::guideTimeout,
                                             PlatformText::settingsPrivacy,
                                             PlatformText::settingsPermissionButton,
                                             PlatformText::guardUntrusted,
                                             PlatformText::guardTapFailed,
                                             PlatformText::permissionNotice,
                                             PlatformText::dockSettingsNotice,
                                             PlatformText::alertNotNowButton,
                                             PlatformText::guideCancelButton,
                                             PlatformText::guideDoneButton,
                                             PlatformText::guideOpenButton,
                                             PlatformText::settingsShortcutHint,
                                             PlatformText::settingsSupportText,
                                             PlatformText::settingsSupportButton,
                                             PlatformText::languageChinese};

// Its name in the views, e.g. "alertTitle".
std::string_view platformTextName(PlatformText text);

// The hint shown while the dock's pop-up is prevented, for a dock that still
// shows: the found dock's own option that hides it (dockName as the dock
// reports it), or a general one when none was found.
TextPair dockHidingHint(const std::optional<std::string>& dockName,
                        TextPlatform platform = buildTextPlatform);

// On Linux the permission texts follow what the session's trust takes; a
// macOS build always names the Accessibility permission.
TextPair platformText(PlatformText text, platform::TrustGrant grant,
                      TextPlatform platform = buildTextPlatform);

} // namespace quillmere
