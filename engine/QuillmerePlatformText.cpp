/*
 * Gives each platform text the name of its enumerator. The returned string_views point at string
 * literals, so they stay valid for the whole run and can be kept without a copy.
 */
#include "QuillmerePlatformText.h"

namespace quillmere {

std::string_view platformTextName(PlatformText text) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out one added to the enum alone. A new text also needs its entry in allPlatformTexts, whose
    // length is deduced and so reveals no gap.
    switch (text) {
    case PlatformText::alertTitle:
        return "alertTitle";
    case PlatformText::alertUse:
        return "alertUse";
    case PlatformText::alertPrivacy:
        return "alertPrivacy";
    case PlatformText::alertOpenButton:
        return "alertOpenButton";
    case PlatformText::guideInstruction:
        return "guideInstruction";
    case PlatformText::guideWaiting:
        return "guideWaiting";
    case PlatformText::guideSuccess:
        return "guideSuccess";
    case PlatformText::guideTimeout:
        return "guideTimeout";
    case PlatformText::settingsPrivacy:
        return "settingsPrivacy";
    case PlatformText::settingsPermissionButton:
        return "settingsPermissionButton";
    case PlatformText::guardUntrusted:
        return "guardUntrusted";
    case PlatformText::guardTapFailed:
        return "guardTapFailed";
    case PlatformText::permissionNotice:
        return "permissionNotice";
    case PlatformText::dockSettingsNotice:
        return "dockSettingsNotice";
    case PlatformText::alertNotNowButton:
        return "alertNotNowButton";
    case PlatformText::guideCancelButton:
        return "guideCancelButton";
    case PlatformText::guideDoneButton:
        return "guideDoneButton";
    case PlatformText::guideOpenButton:
        return "guideOpenButton";
    case PlatformText::settingsShortcutHint:
        return "settingsShortcutHint";
    case PlatformText::settingsCommandShortcuts:
        return "settingsCommandShortcuts";
    case PlatformText::settingsSupportText:
        return "settingsSupportText";
    case PlatformText::settingsSupportButton:
        return "settingsSupportButton";
    case PlatformText::languageChinese:
        return "languageChinese";
    }
    // A value outside the enumerators gets an empty name, which no case above returns.
    return {};
}

} // namespace quillmere
