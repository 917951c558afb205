#pragma once

#include <array>
#include <string_view>

namespace quillmere {

struct TextPair {
    std::string_view english;
    std::string_view chinese;
};

// The texts that name the system's own places, keys and permission. Each platform's
// shell folder holds their words.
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
    // Where the desktop binds a key to a command of Quillmere's; empty where none does.
    settingsCommandShortcuts,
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
                                             PlatformText::settingsCommandShortcuts,
                                             PlatformText::settingsSupportText,
                                             PlatformText::settingsSupportButton,
                                             PlatformText::languageChinese};

// Its name in the views, e.g. "alertTitle".
std::string_view platformTextName(PlatformText text);

} // namespace quillmere
