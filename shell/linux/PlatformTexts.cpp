// The Linux desktop: what every session says alike, and the permission texts
// for GNOME's extension, Plasma's KWin plugin, X11 and a session nothing can guard.

#include "PlatformTexts.h"

#include "state/QuillmereConfiguration.h"

namespace quillmere {

namespace {

using platform::TrustGrant;

// What every Linux session says alike.
std::optional<TextPair> commonLinuxText(PlatformText text) {
    // These texts are looked up before any table for a grant, so a text added here hides the same
    // one in all of them. Each pair holds the English first and the Chinese second.
    switch (text) {
    case PlatformText::settingsPrivacy:
        return TextPair{"Quillmere only reads display layout and mouse position on this computer "
                        "to prevent non-target displays from triggering Dock. It does not "
                        "collect, upload, or share personal data.",
                        "Quillmere 只在本机读取显示器排列和鼠标位置，用于阻止非目标显示器触发 "
                        "Dock。不会收集、上传或共享个人数据。"};
    // This is the general notice for a dock without directions of its own; dockSettingsNotice
    // below ends here.
    case PlatformText::dockSettingsNotice:
        return TextPair{
            "Neither the dock's settings nor the desktop's could be opened. Change the "
            "dock's edge and its hiding in the dock's own settings.",
            "无法打开 Dock 或桌面的设置。请在 Dock 自己的设置中更改它的位置和自动隐藏。"};
    case PlatformText::alertNotNowButton:
        return TextPair{"Not Now", "以后再说"};
    case PlatformText::guideCancelButton:
        return TextPair{"Cancel", "取消"};
    case PlatformText::guideDoneButton:
        return TextPair{"Done", "完成"};
    case PlatformText::settingsShortcutHint:
        return TextPair{"Hold the shortcut to let the Dock pop up for a moment",
                        "按住快捷键时允许 Dock 临时弹出"};
    // The two commands are quoted as a user has to type them, in both languages, so they must
    // change together with the command line's options.
    case PlatformText::settingsCommandShortcuts:
        // Each desktop's own words for the place, as its keyboard settings show them.
        return TextPair{
            "Bind a key to quillmere --prevent toggle or quillmere --pin in the desktop's keyboard "
            "settings. GNOME: Settings › Keyboard › View and Customize Shortcuts › Custom "
            "Shortcuts. KDE Plasma: System Settings › Keyboard › Shortcuts › Add New › Command or "
            "Script. Xfce: Settings › Keyboard › Application Shortcuts.",
            "可在桌面的键盘设置中为 quillmere --prevent toggle 或 quillmere --pin 绑定按键。"
            "GNOME：设置 › 键盘 › 查看及自定义快捷键 › 自定义快捷键。KDE Plasma：系统设置 › 键盘 › "
            "快捷键 › 添加新项 › 命令或脚本。Xfce：设置 › 键盘 › 应用程序快捷键。"};
    case PlatformText::settingsSupportText:
        return TextPair{"Report display detection, permission or blocking problems on the "
                        "project's issue page:",
                        "遇到显示器识别、权限或阻挡问题时，请在项目的问题页面反馈："};
    case PlatformText::settingsSupportButton:
        return TextPair{"Report a Problem", "报告问题"};
    case PlatformText::languageChinese:
        return TextPair{"Simplified Chinese", "简体中文"};
    // No value sends linuxText on to the table for the session's grant. An empty pair would not do
    // that: it would count as an answer.
    default:
        return std::nullopt;
    }
}

// GNOME: the permission is Quillmere's own Shell extension, installed and turned on.
TextPair shellExtensionText(PlatformText text) {
    // Used for TrustGrant::shellExtension. The texts send the user to the Extensions application
    // and call the switch by the name Quillmere, as it is listed there.
    switch (text) {
    case PlatformText::alertTitle:
        return {"Turn On Quillmere's GNOME Shell Extension",
                "需要开启 Quillmere 的 GNOME Shell 扩展"};
    case PlatformText::alertUse:
        // The hyphen of Pop-Up does not break: the name stays whole on its line.
        return {"Quillmere uses its extension only when you enable Pin Dock or Prevent Dock "
                "Pop\u2011Up. It checks whether the pointer reaches a display edge, then prevents "
                "unintended Dock activation.",
                "Quillmere 仅在你启用固定 Dock 或防止 Dock "
                "弹出时使用其扩展，用于检测鼠标是否移到屏幕边缘，并阻止 Dock 意外弹出。"};
    case PlatformText::alertPrivacy:
        return {"It does not access keyboard input, screen contents, or files, and does not "
                "collect, record, or upload personal data. You can skip this for now and turn it "
                "off anytime in Extensions.",
                "不会访问键盘输入、屏幕内容或文件，也不会收集、记录或上传个人数据。你可以暂不开启"
                "，并随时在“扩展”应用中关闭它。"};
    case PlatformText::alertOpenButton:
        return {"Turn On Extension", "开启扩展"};
    // A running GNOME Shell on Wayland does not pick up a newly installed extension, hence the
    // advice to log in again when Quillmere is missing from the list.
    case PlatformText::guideInstruction:
        return {"In Extensions, turn on Quillmere. If Quillmere is not listed or does not turn on, "
                "it was installed after you logged in: log out and back in once, then turn it on.",
                "在“扩展”应用中，为 Quillmere 打开开关。如果列表里没有 Quillmere "
                "或无法开启，说明它是在本次登录后安装的：请注销并重新登录一次，再打开开关。"};
    case PlatformText::guideWaiting:
        return {"Waiting for the extension to be turned on", "正在等待扩展开启"};
    case PlatformText::guideSuccess:
        return {"Extension Turned On", "扩展已开启"};
    // Repeats both remedies of the instruction, the switch and the new login, because a timeout
    // does not tell which of them is needed.
    case PlatformText::guideTimeout:
        return {"Extension not detected yet. Make sure Quillmere is on in Extensions, or log out "
                "and back in once.",
                "暂未检测到扩展，请确认 Quillmere 已在“扩展”中开启，或注销并重新登录一次。"};
    case PlatformText::settingsPermissionButton:
        return {"Extension Settings", "扩展设置"};
    // Says that locking will start by itself once the extension is on, where the KWin text only
    // says that it was not started.
    case PlatformText::guardUntrusted:
        return {"Quillmere's GNOME Shell extension is not turned on. Dock locking starts as soon "
                "as it is.",
                "Quillmere 的 GNOME Shell 扩展尚未开启，开启后 Dock 锁定即会启动。"};
    case PlatformText::guardTapFailed:
        return {"Could not set the pointer barriers. Make sure Quillmere's extension is turned on.",
                "无法设置指针屏障。请确认已开启 Quillmere 扩展。"};
    // The settings opener's notice uses this text on its own, without the guide around it, so it
    // has to name the application, the switch and the new login in one go.
    case PlatformText::permissionNotice:
        return {"Turn on Quillmere in the Extensions application. After a fresh install, log out "
                "and back in once first.",
                "请在“扩展”应用中为 Quillmere 打开开关。刚安装时，请先注销并重新登录一次。"};
    case PlatformText::guideOpenButton:
        return {"Open Extensions", "打开“扩展”"};
    default:
        break;
    }
    // A text this table does not have comes back as an empty pair. It does not fall back to
    // unavailableText, whose words would tell the user that a GNOME session cannot be guarded.
    return {};
}

// Plasma on Wayland: the permission is Quillmere's own KWin plugin, installed and loaded.
TextPair kwinPluginText(PlatformText text) {
    // Used for TrustGrant::kwinPlugin. Unlike the extension, the plugin is loaded at Quillmere's
    // request, so these texts speak of installing a package and trying again, not of a switch in
    // another program.
    switch (text) {
    case PlatformText::alertTitle:
        return {"Turn On Quillmere's KWin Plugin", "需要开启 Quillmere 的 KWin 插件"};
    case PlatformText::alertUse:
        return {"Quillmere uses its KWin plugin only when you enable Pin Dock or Prevent Dock "
                "Pop\u2011Up. It keeps the pointer off the panel edges of the displays you block, "
                "so that a panel there does not pop up by accident.",
                "Quillmere 仅在你启用固定 Dock 或防止 Dock 弹出时使用其 KWin "
                "插件，让鼠标远离被阻挡显示器的面板边缘，避免面板意外弹出。"};
    // Also names the package, so that the user knows what is being turned on before agreeing. The
    // same package name stands in the instruction, the timeout and the notice, in both languages;
    // a rename has to reach them all.
    case PlatformText::alertPrivacy:
        return {"It does not access keyboard input, screen contents, or files, and does not "
                "collect, record, or upload personal data. The plugin is the package "
                "quillmere-kwin-plugin; Quillmere turns it on for you.",
                "不会访问键盘输入、屏幕内容或文件，也不会收集、记录或上传个人数据。该插件由 "
                "quillmere-kwin-plugin 软件包提供，Quillmere 会为你开启它。"};
    case PlatformText::alertOpenButton:
        return {"Turn On Plugin", "开启插件"};
    // A KWin plugin is built against one KWin and may not load in another, so the text asks for
    // the matching package and not just for an installation.
    case PlatformText::guideInstruction:
        return {"Quillmere asks KWin to load its plugin. If nothing happens, the plugin is not "
                "installed or was built for another KWin: install the package "
                "quillmere-kwin-plugin that matches your KWin (sudo apt install "
                "quillmere-kwin-plugin), then try again.",
                "Quillmere 会请求 KWin 加载其插件。如果没有反应，说明插件未安装或是为其他版本的 "
                "KWin 构建的：请安装与当前 KWin 匹配的 quillmere-kwin-plugin 软件包（sudo apt "
                "install quillmere-kwin-plugin），然后重试。"};
    case PlatformText::guideWaiting:
        return {"Waiting for the KWin plugin to be loaded", "正在等待 KWin 插件加载"};
    case PlatformText::guideSuccess:
        return {"KWin Plugin Loaded", "KWin 插件已加载"};
    // Shorter than the instruction: it leaves out the install command and keeps the package name
    // and the need for a match with KWin.
    case PlatformText::guideTimeout:
        return {"The KWin plugin is not loaded yet. Install the package quillmere-kwin-plugin "
                "for your KWin, then try again.",
                "KWin 插件尚未加载。请安装与当前 KWin 匹配的 quillmere-kwin-plugin 软件包后重试。"};
    case PlatformText::settingsPermissionButton:
        return {"Turn On KWin Plugin", "开启 KWin 插件"};
    case PlatformText::guardUntrusted:
        return {"Quillmere's KWin plugin is not loaded. Dock locking was not started.",
                "Quillmere 的 KWin 插件尚未加载，Dock 锁定未启动。"};
    case PlatformText::guardTapFailed:
        return {"KWin did not take the trigger zones. Make sure Quillmere's KWin plugin is loaded.",
                "KWin 未接受触发区域。请确认 Quillmere 的 KWin 插件已加载。"};
    // Read as a notice by itself, so it repeats the install command and then leads back to
    // Quillmere, which does the loading.
    case PlatformText::permissionNotice:
        return {
            "Quillmere's KWin plugin is not installed. Install the package quillmere-kwin-plugin "
            "that matches your KWin (sudo apt install quillmere-kwin-plugin), then turn it on "
            "from Quillmere again.",
            "尚未安装 Quillmere 的 KWin 插件。请安装与当前 KWin 匹配的 quillmere-kwin-plugin "
            "软件包（sudo apt install quillmere-kwin-plugin），然后在 Quillmere 中再次开启。"};
    case PlatformText::guideOpenButton:
        return {"Load Plugin", "加载插件"};
    default:
        break;
    }
    // Empty for a text not listed above, as in the extension's table.
    return {};
}

// A session nothing can make guardable (another Wayland desktop, a server without barriers).
TextPair unavailableText(PlatformText text) {
    // Serves two callers: linuxText for a session that cannot be guarded, and x11Text for each
    // text it does not replace. A change here can therefore show in an X11 session as well.
    switch (text) {
    case PlatformText::alertTitle:
        return {"Quillmere Cannot Guard This Session", "Quillmere 无法在此会话中使用"};
    // Lists the sessions that do work, so it has to be kept in step with the grants that linuxText
    // gives a table of their own.
    case PlatformText::alertUse:
        return {
            "Quillmere keeps the pointer from the dock's edge only in an X11 session, on "
            "GNOME with its extension, or on Plasma 6 with its KWin plugin. This session "
            "(Plasma 5 on Wayland among them) lets no program hold the pointer back.",
            "Quillmere 只能在 X11 会话中、装有其扩展的 GNOME 中或装有其 KWin 插件的 Plasma 6 "
            "中阻止鼠标触发 Dock。当前会话（包括 Wayland 上的 Plasma 5）不允许任何程序阻挡鼠标。"};
    case PlatformText::alertPrivacy:
        return {"It does not access keyboard input, screen contents, or files, and does not "
                "collect, record, or upload personal data. To use it, log out and choose an X11 "
                "session at the login screen.",
                "不会访问键盘输入、屏幕内容或文件，也不会收集、记录或上传个人数据。如需使用，请注销"
                "并在登录界面选择 X11 会话。"};
    // There is nothing to turn on here, so the button offers directions, which the guide's
    // instruction then gives.
    case PlatformText::alertOpenButton:
        return {"How to Switch", "如何切换"};
    // The login screens name their X11 sessions differently, so the instruction quotes GNOME's and
    // Plasma 5's entries as they are labelled there.
    case PlatformText::guideInstruction:
        return {"Log out, choose an X11 session at the login screen (on GNOME, \"GNOME on Xorg\" "
                "from the gear menu; on Plasma 5, \"Plasma (X11)\" from the session menu), log in "
                "and start Quillmere again.",
                "请注销，在登录界面选择 X11 会话（GNOME 可在齿轮菜单中选择“GNOME on "
                "Xorg”；Plasma 5 可在会话菜单中选择“Plasma (X11)”），登录后再次启动 Quillmere。"};
    case PlatformText::guideWaiting:
        return {"Quillmere cannot guard this session", "Quillmere 无法在当前会话中使用"};
    case PlatformText::guideSuccess:
        return {"Ready to Guard", "已可使用"};
    case PlatformText::guideTimeout:
        return {"This session still cannot be guarded. Log out and choose an X11 session.",
                "当前会话仍无法使用，请注销并选择 X11 会话。"};
    case PlatformText::settingsPermissionButton:
        return {"Permission Settings", "权限设置"};
    case PlatformText::guardUntrusted:
        return {"Quillmere cannot guard this session. Dock locking was not started.",
                "Quillmere 无法在当前会话中使用，Dock 锁定未启动。"};
    case PlatformText::guardTapFailed:
        return {"Could not set the pointer barriers in this session. Dock locking was not started.",
                "无法在当前会话中设置指针屏障，Dock 锁定未启动。"};
    // A short form of the guide's instruction that can stand alone in a desktop notice.
    case PlatformText::permissionNotice:
        return {"Quillmere cannot guard this session. Log out and choose an X11 session at the "
                "login screen (on GNOME, \"GNOME on Xorg\").",
                "Quillmere 无法在当前会话中使用。请注销并在登录界面选择 X11 会话（GNOME "
                "中为“GNOME on Xorg”）。"};
    default:
        break;
    }
    return {};
}

// X11: the session is guarded as it is; only what differs from a session that cannot be.
TextPair x11Text(PlatformText text) {
    // Only three texts are replaced. With guardTapFailed the user reads about XInput and XFixes;
    // with guideWaiting the default hands over the pair from unavailableText.
    switch (text) {
    // Pointer barriers are created through XFixes, and XInput 2.3 reports the pointer's hits on
    // them, so the text names both as what to check.
    case PlatformText::guardTapFailed:
        return {"Could not set the pointer barriers. Make sure this is an X11 session with "
                "XInput 2.3 and XFixes.",
                "无法设置指针屏障。请确认当前为支持 XInput 2.3 和 XFixes 的 X11 会话。"};
    // Nothing to switch on: no button for it.
    case PlatformText::settingsPermissionButton:
        // The case has to be here although it gives nothing: without it the default would answer
        // with "Permission Settings" from unavailableText.
        return {};
    case PlatformText::permissionNotice:
        return {"On X11, Quillmere needs no permission: it guards this session as it is.",
                "在 X11 会话中，Quillmere 无需任何权限，可直接使用。"};
    default:
        return unavailableText(text);
    }
}

// Finds a text in two steps, first among those common to all sessions, then in the table for the
// grant. For settingsPermissionButton the first step finds nothing; kwinPlugin then gives "Turn On
// KWin Plugin", and nothing gives the empty pair of x11Text.
TextPair linuxText(PlatformText text, TrustGrant grant) {
    if (const auto common = commonLinuxText(text)) {
        return *common;
    }
    // The switch has no default, and what leaves it ends at unavailableText. A grant added to the
    // enum without a case here would thus be described as a session that cannot be guarded.
    switch (grant) {
    case TrustGrant::shellExtension:
        return shellExtensionText(text);
    case TrustGrant::kwinPlugin:
        return kwinPluginText(text);
    case TrustGrant::nothing:
        return x11Text(text);
    case TrustGrant::accessibilityPermission:
    case TrustGrant::unavailable:
        // No Linux session asks for the system's permission: one that does cannot be guarded.
        break;
    }
    return unavailableText(text);
}

} // namespace

// The grant matters only for texts that are not common to all sessions; for the others any value
// gives the same pair.
TextPair PlatformTexts::text(PlatformText text, platform::TrustGrant grant) {
    return linuxText(text, grant);
}

// Looks the dock up by its exact name, case and spaces included: "Plank" finds its own hint, while
// "plank" gets the general one. The names must be spelled as the dock detection reports them.
TextPair PlatformTexts::dockHidingHint(const std::optional<std::string>& dockName) {
    // The name is only a view, which is enough because the table's entries are string literals
    // that last as long as the program. The table itself is static and built once, at the first
    // call.
    struct Hint {
        std::string_view dock;
        TextPair hint;
    };
    // Each names the option as the dock's own settings label it.
    static const Hint hints[] = {
        {"Dash to Dock",
         {"If the Dock still shows, turn on “Intelligent autohide” in Dash to Dock's settings",
          "如果仍能看到 Dock，请在 Dash to Dock 的设置中开启“智能隐藏”。"}},
        {"Ubuntu Dock",
         {"If the Dock still shows, turn on “Auto-hide the Dock” in Settings",
          "如果仍能看到 Dock，请在“设置”中开启“自动隐藏 Dock”。"}},
        {"Plank",
         {"If the Dock still shows, choose a hide mode in Plank's preferences",
          "如果仍能看到 Dock，请在 Plank 的偏好设置中选择一种隐藏模式。"}},
        {"xfce4-panel",
         {"If the panel still shows, set “Automatically hide the panel” in its preferences",
          "如果仍能看到面板，请在面板首选项中设置“自动隐藏面板”。"}},
        {"Cinnamon panel",
         {"If the panel still shows, set “Auto-hide panel” in the Panel settings",
          "如果仍能看到面板，请在“面板”设置中设置“自动隐藏面板”。"}},
        {"MATE panel",
         {"If the panel still shows, turn on “Autohide” in the panel's Properties (right-click "
          "the panel)",
          "如果仍能看到面板，请右击面板，在“属性”中勾选“自动隐藏”。"}},
        {"Budgie panel",
         {"If the panel still shows, set “Automatically hide” for the panel in Budgie Desktop "
          "Settings",
          "如果仍能看到面板，请在 Budgie 桌面设置中为面板设置“自动隐藏”。"}},
        {"Latte Dock",
         {"If the dock still shows, choose “Auto Hide” or a “Dodge” visibility in the dock's Edit "
          "Dock settings",
          "如果仍能看到 Dock，请在 Dock 的“编辑 Dock”设置中将可见性设为“自动隐藏”或某种“躲避”方式"
          "。"}},
        {"LXQt panel",
         {"If the panel still shows, turn on “Auto-hide” in Configure Panel (right-click the "
          "panel)",
          "如果仍能看到面板，请右击面板，在“配置面板”中开启“自动隐藏”。"}},
        {"tint2",
         {"If the panel still shows, turn on “Autohide” for the panel in tint2's settings "
          "(tint2conf)",
          "如果仍能看到面板，请在 tint2 的设置（tint2conf）中为面板开启“自动隐藏”。"}},
        {"Cairo-Dock",
         {"If the dock still shows, choose “Keep the dock hidden” in Cairo-Dock's Visibility "
          "settings",
          "如果仍能看到 Dock，请在 Cairo-Dock 的“可见性”设置中选择“始终隐藏 dock”。"}},
    };
    // No dock found and a dock without an entry end alike: the name matches nothing in the table
    // and the general hint is given.
    const std::string name = dockName.value_or(std::string());
    for (const Hint& hint : hints) {
        if (hint.dock == name) {
            return hint.hint;
        }
    }
    // Names no option, as the labels of an unlisted dock are not known.
    return {"If the Dock still shows, turn on its automatic hiding in its own settings",
            "如果仍能看到 Dock，请在它自己的设置中开启自动隐藏。"};
}

// Gives directions for when no settings program could be opened. It compares names exactly, in the
// same spelling as the table in dockHidingHint, so a renamed dock has to be changed in both
// places.
TextPair PlatformTexts::dockSettingsNotice(const std::optional<std::string>& dockName) {
    const std::string name = dockName.value_or(std::string());
    // The panels whose settings no program opens: the way to them on the panel.
    if (name == "MATE panel") {
        return {"MATE's panel keeps its settings in the panel itself: right-click the panel and "
                "choose Properties to change its edge and turn on “Autohide”.",
                "MATE 面板的设置在面板本身：请右击面板并选择“属性”，在其中更改位置并勾选“自动隐藏”。"};
    }
    // The menu entry differs from MATE's, Configure Panel instead of Properties, so the two panels
    // cannot share one text.
    if (name == "LXQt panel") {
        return {"LXQt's panel keeps its settings in the panel itself: right-click the panel and "
                "choose Configure Panel to change its position and turn on “Auto-hide”.",
                "LXQt 面板的设置在面板本身：请右击面板并选择“配置面板”，在其中更改位置并开启“自动隐藏”"
                "。"};
    }
    // The way leads through a submenu named after the dock itself, so both steps are spelled out.
    if (name == "Cairo-Dock") {
        return {"Cairo-Dock keeps its settings in the dock itself: right-click the dock and choose "
                "Cairo-Dock, then Configure, to change its position and its visibility.",
                "Cairo-Dock 的设置在 Dock 本身：请右击 Dock，选择“Cairo-Dock”，再选择“配置”，在其中更改"
                "位置和可见性。"};
    }
    // This text is found in commonLinuxText before the grant is looked at, so the grant passed
    // here has no effect on the result.
    return text(PlatformText::dockSettingsNotice, TrustGrant::nothing);
}

// Gives the key names as printed on a PC keyboard: option becomes Alt and command becomes Super.
// The views point to literals, so a caller may keep them.
std::string_view PlatformTexts::shortcutText(QuillmereModifier modifier) {
    switch (modifier) {
    case QuillmereModifier::option:
        break;
    case QuillmereModifier::control:
        return "Ctrl";
    case QuillmereModifier::shift:
        return "Shift";
    case QuillmereModifier::command:
        return "Super";
    }
    // Reached for option, and also for a value outside the enum, so there is a name to show in
    // every case.
    return "Alt";
}

// A Linux desktop knows nothing of a display but its place in the list.
std::optional<TextPair> PlatformTexts::fallbackDisplayName(std::size_t) {
    // The index is ignored: whatever the display's place, the answer is no name, and the caller
    // has to do without one.
    return std::nullopt;
}

// The policy is a page of the project's own, beside its code.
std::string PlatformTexts::privacyPolicyAddress() {
    // The added path brings its own leading slash, so the project address must not end in one. It
    // also fixes the branch and the file name: moving the policy within the project means changing
    // it here.
    return std::string(QuillmereConfiguration::projectAddress) + "/blob/main/PRIVACY.md";
}

// Problems are reported where the project keeps its issues, in the browser.
std::string PlatformTexts::supportAddress() {
    return std::string(QuillmereConfiguration::issuesAddress);
}

// The link is the same string as the address, so what is shown and what is opened cannot drift
// apart.
std::string PlatformTexts::supportLink() {
    return supportAddress();
}

} // namespace quillmere
