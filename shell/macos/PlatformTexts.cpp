// macOS: the Accessibility permission, System Settings' own places, the keys'
// symbols and the Mac's usual displays.

#include "PlatformTexts.h"

#include "engine/QuillmereUrl.h"
#include "state/QuillmereConfiguration.h"

namespace quillmere {

namespace {

// Appended directly to QuillmereConfiguration::privacyPolicySite, so the leading slash is the only
// separator added here.
constexpr std::string_view privacyPolicyPath = "/privacy/apps/quillmere/privacy.html";
// Kept as plain text; supportLink() encodes it for the address.
constexpr std::string_view supportEmailSubject = "Quillmere Support";

// Each pair holds the English text first and the Chinese second. The switch has no default label,
// so compilers can warn when a new enumerator lacks a case; a value that matches none gets the
// empty pair at the end.
TextPair macOSText(PlatformText text) {
    switch (text) {
    case PlatformText::alertTitle:
        return {"Enable macOS Accessibility Permission", "需要开启 macOS“辅助功能”权限"};
    case PlatformText::alertUse:
        // Adjacent literals join into one string, so the single comma between the pieces is what
        // separates the two languages. Without it both texts would merge into the first member.
        return {"Quillmere uses this permission only when you enable Pin Dock or Prevent Dock "
                "Pop-Up. It checks whether the pointer reaches a display edge, then prevents "
                "unintended Dock activation.",
                "Quillmere 仅在你启用固定 Dock 或防止 Dock "
                "弹出时使用此权限，用于检测鼠标是否移到屏幕边缘，并阻止 Dock 意外弹出。"};
    // A promise to the user about what the permission is used for. If the application starts to
    // read or send anything more, this text and settingsPrivacy have to change with it.
    case PlatformText::alertPrivacy:
        return {"It does not access keyboard input, screen contents, or files, and does not "
                "collect, record, or upload personal data. You can skip this for now and turn it "
                "off anytime in System Settings.",
                "不会访问键盘输入、屏幕内容或文件，也不会收集、记录或上传个人数据。你可以暂不启用"
                "，并随时在系统设置中关闭此权限。"};
    case PlatformText::alertOpenButton:
        return {"Open Privacy Settings", "打开隐私设置"};
    // Speaks of an icon below, so the wording depends on the guide window placing the draggable
    // icon under this text.
    case PlatformText::guideInstruction:
        return {"In Privacy & Security > Accessibility, turn on Quillmere. If Quillmere is not "
                "listed, click \"+\" to add it, or drag the icon below into the list.",
                "在“隐私与安全性”>“辅助功能”中，为 Quillmere 打开开关。如果列表里没有 "
                "Quillmere，可点“+”添加应用，或将下方图标拖入列表。"};
    case PlatformText::guideWaiting:
        return {"Waiting for permission in System Settings", "正在等待你在系统设置中完成授权"};
    case PlatformText::guideSuccess:
        return {"Permission Enabled", "权限已开启"};
    case PlatformText::guideTimeout:
        return {"Permission not detected yet. Make sure Quillmere is enabled in Accessibility.",
                "暂未检测到权限，请确认 Quillmere 已在“辅助功能”列表中开启"};
    case PlatformText::settingsPrivacy:
        return {"Quillmere only reads display layout and mouse position on this Mac to prevent "
                "non-target displays from triggering Dock. It does not collect, upload, or share "
                "personal data",
                "Quillmere 只在本机读取显示器排列和鼠标位置，用于阻止非目标显示器触发 "
                "Dock。不会收集、上传或共享个人数据"};
    case PlatformText::settingsPermissionButton:
        return {"Accessibility Settings", "辅助功能设置"};
    case PlatformText::guardUntrusted:
        return {"Accessibility permission is not enabled. Dock locking was not started.",
                "尚未开启辅助功能权限，Dock 锁定未启动"};
    // Distinct from guardUntrusted: there the permission is missing, here the event tap itself
    // could not be made, though the advice to the user is the same.
    case PlatformText::guardTapFailed:
        return {"Could not create the CGEventTap. Make sure Accessibility permission is enabled.",
                "无法创建 CGEventTap。请确认已开启辅助功能权限"};
    case PlatformText::permissionNotice:
        return {"Turn on Quillmere in Privacy & Security > Accessibility.",
                "请在“隐私与安全性”>“辅助功能”中为 Quillmere 打开开关。"};
    // Also reached through PlatformTexts::dockSettingsNotice(), so a change here shows in both.
    case PlatformText::dockSettingsNotice:
        return {"Change the Dock in System Settings > Desktop & Dock.",
                "请在“系统设置”>“桌面与程序坞”中更改 Dock。"};
    case PlatformText::alertNotNowButton:
        return {"Not Now", "取消"};
    // Both buttons carry the same words on macOS, so the guide closes under one label whether or
    // not the permission was found.
    case PlatformText::guideCancelButton:
    case PlatformText::guideDoneButton:
        return {"Done", "完成"};
    // Empty because the guide has no such button here: PlatformServices::openPermissionPlace()
    // does nothing on macOS.
    case PlatformText::guideOpenButton:
        return {};
    case PlatformText::settingsShortcutHint:
        return {"Hold the shortcut to allow Dock temporarily", "按住快捷键时允许 Dock 临时弹出"};
    // The command line is inside the bundle, and no macOS setting binds a key to it.
    case PlatformText::settingsCommandShortcuts:
        return {};
    case PlatformText::settingsSupportText:
        return {"Contact support by email if you run into display detection, permission, or "
                "locking issues",
                "遇到显示器识别、权限或锁定问题时，可以通过邮件联系支持"};
    case PlatformText::settingsSupportButton:
        return {"Contact Support", "联系支持"};
    case PlatformText::languageChinese:
        return {"Chinese", "中文"};
    }
    return {};
}

} // namespace

// The kind of grant is ignored: the macOS wording is the same for each.
TextPair PlatformTexts::text(PlatformText text, platform::TrustGrant) {
    return macOSText(text);
}

// The argument plays no part. The quoted option has to match the label System Settings shows in
// each language, or the user cannot find it.
TextPair PlatformTexts::dockHidingHint(const std::optional<std::string>&) {
    return {"If the Dock is still visible, manually enable “Automatically hide and show the "
            "Dock”",
            "如果你还看得到 Dock 栏，需要手动开启“自动隐藏和显示程序坞”"};
}

// The grant passed on is only there to fill the parameter, since text() ignores it.
TextPair PlatformTexts::dockSettingsNotice(const std::optional<std::string>&) {
    return text(PlatformText::dockSettingsNotice, platform::TrustGrant::accessibilityPermission);
}

// The views point at string literals, so they stay valid for the whole run and the caller need not
// copy them.
std::string_view PlatformTexts::shortcutText(QuillmereModifier modifier) {
    switch (modifier) {
    case QuillmereModifier::option:
        // Leaves the switch for the shared return below, which also serves a value outside the
        // enumeration.
        break;
    case QuillmereModifier::control:
        return "\u2303 Control";
    case QuillmereModifier::shift:
        return "\u21E7 Shift";
    case QuillmereModifier::command:
        return "\u2318 Command";
    }
    return "\u2325 Option";
}

// Names go by zero-based position alone, not by the hardware: position 0 is "Built-in Display"
// whatever is attached. From position 3 on there is no name, and the caller has to supply one.
std::optional<TextPair> PlatformTexts::fallbackDisplayName(std::size_t position) {
    switch (position) {
    case 0:
        return TextPair{"Built-in Display", "内建显示器"};
    case 1:
        return TextPair{"Studio Display", "Studio 显示器"};
    case 2:
        return TextPair{"HDMI Display", "HDMI 显示器"};
    default:
        return std::nullopt;
    }
}

std::string PlatformTexts::privacyPolicyAddress() {
    return std::string(QuillmereConfiguration::privacyPolicySite) + std::string(privacyPolicyPath);
}

std::string PlatformTexts::supportAddress() {
    return std::string(QuillmereConfiguration::supportEmailAddress);
}

// The subject contains a space, which a URL cannot carry as it is, so it is percent-encoded; the
// address goes in unchanged.
std::string PlatformTexts::supportLink() {
    return "mailto:" + supportAddress() +
           "?subject=" + QuillmereUrl::percentEncodeQuery(supportEmailSubject);
}

} // namespace quillmere
