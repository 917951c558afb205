import QtQuick

// Stand-ins for the objects the application hands its windows. Every
// operation a view calls is recorded in `calls`, in order.
QtObject {
    id: stubs

    property var calls: []
    function record(call) {
        calls = calls.concat([call]);
    }

    // The application's texts that name the system's places, by name.
    readonly property var platformTexts: ({
        alertTitle: { english: "alertTitle (English)", chinese: "alertTitle (中文)" },
        alertUse: { english: "alertUse (English)", chinese: "alertUse (中文)" },
        alertPrivacy: { english: "alertPrivacy (English)", chinese: "alertPrivacy (中文)" },
        alertOpenButton: { english: "alertOpenButton (English)", chinese: "alertOpenButton (中文)" },
        guideInstruction: { english: "guideInstruction (English)", chinese: "guideInstruction (中文)" },
        guideWaiting: { english: "guideWaiting (English)", chinese: "guideWaiting (中文)" },
        guideSuccess: { english: "guideSuccess (English)", chinese: "guideSuccess (中文)" },
        guideTimeout: { english: "guideTimeout (English)", chinese: "guideTimeout (中文)" },
        settingsPrivacy: { english: "settingsPrivacy (English)", chinese: "settingsPrivacy (中文)" },
        settingsPermissionButton: { english: "settingsPermissionButton (English)", chinese: "settingsPermissionButton (中文)" },
        guardUntrusted: { english: "guardUntrusted (English)", chinese: "guardUntrusted (中文)" },
        guardTapFailed: { english: "guardTapFailed (English)", chinese: "guardTapFailed (中文)" },
        permissionNotice: { english: "permissionNotice (English)", chinese: "permissionNotice (中文)" },
        dockSettingsNotice: { english: "dockSettingsNotice (English)", chinese: "dockSettingsNotice (中文)" },
        alertNotNowButton: { english: "Not Now", chinese: "以后再说" },
        guideCancelButton: { english: "Cancel", chinese: "取消" },
        guideDoneButton: { english: "Done", chinese: "完成" },
        guideOpenButton: { english: "Open Extensions", chinese: "打开“扩展”" },
        settingsShortcutHint: { english: "settingsShortcutHint (English)", chinese: "settingsShortcutHint (中文)" },
        settingsCommandShortcuts: { english: "settingsCommandShortcuts (English)", chinese: "settingsCommandShortcuts (中文)" },
        settingsSupportText: { english: "settingsSupportText (English)", chinese: "settingsSupportText (中文)" },
        settingsSupportButton: { english: "Report a Problem", chinese: "报告问题" },
        languageChinese: { english: "Simplified Chinese", chinese: "简体中文" }
    })

    property QtObject theme: QtObject {
        property bool dark: false
        property color accent: "#007aff"
        property color accentFill: "#0062cc"
        property color accentText: "#0062cc"
    }

    property QtObject texts: QtObject {
        property bool isChinese: false
        property var platformTexts: stubs.platformTexts
    }

    property QtObject windows: QtObject {
        function show() { stubs.record("show"); }
        function showSettings() { stubs.record("showSettings"); }
        function closeMainWindow() { stubs.record("closeMainWindow"); }
        function minimizeMainWindow() { stubs.record("minimizeMainWindow"); }
        function closeSettingsWindow() { stubs.record("closeSettingsWindow"); }
    }

    property QtObject model: QtObject {
        property bool isChinese: false
        property var platformTexts: stubs.platformTexts
        property string version: "0.1.0"
        property string projectAddress: "https://github.com/quillmere/quillmere"
        property var displays: [
            { id: "1", name: "Built-in Retina Display", isMain: true, isBuiltIn: true, isSelected: false,
              roleLabel: "Main Display", fallbackLabel: "Built-in Display" },
            { id: "2", name: "", isMain: false, isBuiltIn: false, isSelected: true,
              roleLabel: "Right Display", fallbackLabel: "Studio Display" }
        ]
        property string selectedDisplayID: "2"
        property bool hasSelectedDisplay: true
        property bool hasAccessibilityPermission: true
        property bool isTemporarilyUnlocked: false
        property string mode: "off"
        property bool pinSet: false
        property string pinNotice: ""
        property bool launchAtLoginEnabled: false
        property string appLanguage: "system"
        property string temporaryUnlockModifier: "option"
        property string status: "unlocked"
        property string lockStatusText: "Not Pinned"
        property string lockButtonTitle: "Pin Dock"
        property string hideStatusText: "Off"
        property string hideButtonTitle: "Prevent Dock Pop-Up"
        property string hideDescriptionText: "Prevents screen edges from bringing up the Dock"
        property string dockNotice: ""
        property string privacyPolicyAddress: "https://github.com/quillmere/quillmere/blob/main/PRIVACY.md"
        property string supportAddress: "https://github.com/quillmere/quillmere/issues"
        // What the two openers answer.
        property bool opens: true
        property var languageOptions: [
            { value: "system", title: "Follow System" },
            { value: "english", title: "English" },
            { value: "chinese", title: "Chinese" }
        ]
        property var modifierOptions: [
            { value: "option", title: "Alt" },
            { value: "control", title: "Ctrl" },
            { value: "shift", title: "Shift" },
            { value: "command", title: "Super" }
        ]
        function refreshDisplays() { stubs.record("refreshDisplays"); }
        function selectDisplay(id) { stubs.record("selectDisplay:" + id); }
        function toggleSelectedDisplayLock() { stubs.record("toggleSelectedDisplayLock"); }
        function toggleHideDockOnAllDisplays() { stubs.record("toggleHideDockOnAllDisplays"); }
        function openAccessibilitySettings() { stubs.record("openAccessibilitySettings"); }
        function openPrivacyPolicy() { stubs.record("openPrivacyPolicy"); return opens; }
        function openSupportEmail() { stubs.record("openSupportEmail"); return opens; }
        function copyToClipboard(text) { stubs.record("copyToClipboard:" + text); }
        function setLaunchAtLoginEnabled(enabled) { stubs.record("setLaunchAtLoginEnabled:" + enabled); }
        function openDesktopAndDockSettings() { stubs.record("openDesktopAndDockSettings"); }
        function pollAccessibility() { stubs.record("pollAccessibility"); }
    }

    property QtObject menu: QtObject {
        property var rows: [
            { kind: "switch", title: "Open at Login", systemImage: "power", isSelected: false, isEnabled: true, isOn: true },
            { kind: "separator", title: "", systemImage: "", isSelected: false, isEnabled: true, isOn: false },
            { kind: "header", title: "Choose Display", systemImage: "", isSelected: false, isEnabled: false, isOn: false },
            { kind: "action", title: "No displays detected", systemImage: "display.trianglebadge.exclamationmark", isSelected: false, isEnabled: false, isOn: false },
            { kind: "action", title: "Quit", systemImage: "rectangle.portrait.and.arrow.right", isSelected: false, isEnabled: true, isOn: false }
        ]
        property bool openedFromKeyboard: false
        function activate(index) { stubs.record("activate:" + index); }
        function dismiss() { stubs.record("dismiss"); }
    }
}
