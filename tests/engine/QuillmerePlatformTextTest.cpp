/*
 * Guards the wording shown to users in English and Chinese, which depends on the text asked for,
 * the kind of trust the platform grants and the system. On macOS the exact sentences are fixed and
 * the grant must make no difference. On Linux the tests mostly sweep all texts and grants for
 * rules: no words that belong to a Mac, text present exactly where it is needed, and consistent
 * Chinese punctuation. A few Linux sentences and the hint about hiding the dock are checked on
 * their own.
 */
#include "engine/QuillmerePlatformText.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace quillmere {
namespace {

using platform::TrustGrant;

// The sweeps below loop over this list, so a grant missing from it would go unchecked.
constexpr TrustGrant allGrants[] = {TrustGrant::accessibilityPermission, TrustGrant::shellExtension,
                                    TrustGrant::nothing, TrustGrant::unavailable};

TEST(QuillmerePlatformText, AMacBuildShowsTheSystemsOwnTextsWhateverTheGrant) {
    struct Row {
        PlatformText text;
        const char* english;
        const char* chinese;
    };
    // These are full sentences compared character by character, so a change of wording in the
    // product has to be made here too.
    const Row rows[] = {
        {PlatformText::alertTitle, "Enable macOS Accessibility Permission",
         "需要开启 macOS“辅助功能”权限"},
        {PlatformText::alertPrivacy,
         "It does not access keyboard input, screen contents, or files, and does not collect, "
         "record, or upload personal data. You can skip this for now and turn it off anytime in "
         "System Settings.",
         "不会访问键盘输入、屏幕内容或文件，也不会收集、记录或上传个人数据。你可以暂不启用，并随"
         "时在系统设置中关闭此权限。"},
        {PlatformText::alertOpenButton, "Open Privacy Settings", "打开隐私设置"},
        {PlatformText::guideInstruction,
         "In Privacy & Security > Accessibility, turn on Quillmere. If Quillmere is not listed, "
         "click \"+\" to add it, or drag the icon below into the list.",
         "在“隐私与安全性”>“辅助功能”中，为 Quillmere 打开开关。如果列表里没有 "
         "Quillmere，可点“+”添加应用，或将下方图标拖入列表。"},
        {PlatformText::guideWaiting, "Waiting for permission in System Settings",
         "正在等待你在系统设置中完成授权"},
        {PlatformText::guideTimeout,
         "Permission not detected yet. Make sure Quillmere is enabled in Accessibility.",
         "暂未检测到权限，请确认 Quillmere 已在“辅助功能”列表中开启"},
        {PlatformText::settingsPrivacy,
         "Quillmere only reads display layout and mouse position on this Mac to prevent "
         "non-target displays from triggering Dock. It does not collect, upload, or share "
         "personal data",
         "Quillmere 只在本机读取显示器排列和鼠标位置，用于阻止非目标显示器触发 "
         "Dock。不会收集、上传或共享个人数据"},
        {PlatformText::settingsPermissionButton, "Accessibility Settings", "辅助功能设置"},
        {PlatformText::guardUntrusted,
         "Accessibility permission is not enabled. Dock locking was not started.",
         "尚未开启辅助功能权限，Dock 锁定未启动"},
        {PlatformText::guardTapFailed,
         "Could not create the CGEventTap. Make sure Accessibility permission is enabled.",
         "无法创建 CGEventTap。请确认已开启辅助功能权限"},
    };
    for (const Row& row : rows) {
        // Each row must come out the same for all four grants, including shellExtension, which has
        // wording of its own on Linux.
        for (const TrustGrant grant : allGrants) {
            const TextPair pair = platformText(row.text, grant, TextPlatform::macOS);
            // The name of the text is added to the message because the two long sentences alone do
            // not say which entry failed.
            EXPECT_EQ(pair.english, row.english) << platformTextName(row.text);
            EXPECT_EQ(pair.chinese, row.chinese) << platformTextName(row.text);
        }
    }
}

// Where there is nothing of the kind, the button's text is empty and no button shows.
bool mayBeEmpty(PlatformText text, TrustGrant grant) {
    // With unavailable, for example, the settings button still has a text while the guide's open
    // button has none; with shellExtension both have one.
    return (text == PlatformText::settingsPermissionButton && grant == TrustGrant::nothing) ||
           (text == PlatformText::guideOpenButton && grant != TrustGrant::shellExtension);
}

TEST(QuillmerePlatformText, NoLinuxTextNamesWhatOnlyAMacHas) {
    // Matched as substrings and with case, so "Option" also rejects "Options" but lets "option"
    // through. The Chinese entries are the terms that the macOS sentences above use.
    const char* macWords[] = {
        "macOS",         "Mac ",       "System Settings", "Privacy & Security",
        "Accessibility", "Option",     "Command",         "\u2325",
        "\u2318",        "CGEventTap", "系统设置",        "隐私与安全性",
        "辅助功能",      "隐私设置"};
    for (const TrustGrant grant : allGrants) {
        for (const PlatformText text : allPlatformTexts) {
            const TextPair pair = platformText(text, grant, TextPlatform::linuxDesktop);
            // Comparing the two booleans works both ways: a text missing where it is needed fails,
            // and so does a text present where the button should not show.
            EXPECT_EQ(pair.english.empty(), mayBeEmpty(text, grant)) << platformTextName(text);
            EXPECT_EQ(pair.chinese.empty(), mayBeEmpty(text, grant)) << platformTextName(text);
            for (const char* word : macWords) {
                EXPECT_EQ(pair.english.find(word), std::string_view::npos)
                    << platformTextName(text) << ": " << word;
                EXPECT_EQ(pair.chinese.find(word), std::string_view::npos)
                    << platformTextName(text) << ": " << word;
            }
        }
    }
}

TEST(QuillmerePlatformText, OnGnomeThePermissionIsTheExtensionAndAFreshInstallNeedsALogIn) {
    // These seven texts have to mention the extension in both languages, since that is what the
    // user must turn on.
    for (const PlatformText text :
         {PlatformText::alertTitle, PlatformText::alertOpenButton, PlatformText::guideInstruction,
          PlatformText::guideTimeout, PlatformText::settingsPermissionButton,
          PlatformText::guardUntrusted, PlatformText::permissionNotice}) {
        const TextPair pair =
            platformText(text, TrustGrant::shellExtension, TextPlatform::linuxDesktop);
        // The first letter is left out so that both "Extension" and "extension" match.
        EXPECT_NE(std::string(pair.english).find("xtension"), std::string::npos)
            << platformTextName(text);
        EXPECT_NE(std::string(pair.chinese).find("扩展"), std::string::npos)
            << platformTextName(text);
    }
    // A narrower group than above: the texts that tell the user what to do or why nothing has
    // happened yet must also give the one-time log out.
    for (const PlatformText text : {PlatformText::guideInstruction, PlatformText::guideTimeout,
                                    PlatformText::permissionNotice}) {
        const TextPair pair =
            platformText(text, TrustGrant::shellExtension, TextPlatform::linuxDesktop);
        EXPECT_NE(std::string(pair.english).find("log out and back in once"), std::string::npos)
            << platformTextName(text);
        EXPECT_NE(std::string(pair.chinese).find("注销并重新登录一次"), std::string::npos)
            << platformTextName(text);
    }
}

TEST(QuillmerePlatformText, OnX11TheNoticeSaysNothingIsNeeded) {
    const TextPair notice = platformText(PlatformText::permissionNotice, TrustGrant::nothing,
                                         TextPlatform::linuxDesktop);
    EXPECT_EQ(notice.english,
              "On X11, Quillmere needs no permission: it guards this session as it is.");
    EXPECT_EQ(notice.chinese, "在 X11 会话中，Quillmere 无需任何权限，可直接使用。");
    // find returns the position of the match, so this requires "on this computer" to begin at
    // offset 55, the length of the sentence opening given below. If the phrase were missing, find
    // would return npos and the comparison would fail.
    EXPECT_EQ(
        platformText(PlatformText::settingsPrivacy, TrustGrant::nothing, TextPlatform::linuxDesktop)
            .english.find("on this computer"),
        std::string_view("Quillmere only reads display layout and mouse position ").size());
}

// Chinese sentences end in a full stop, a colon or no mark at all for a
// button; quotes inside them are the typographic ones.
TEST(QuillmerePlatformText, LinuxChineseTextsUseChineseTypography) {
    // Empty texts pass each check in this loop, so the buttons that do not show need no exception.
    for (const TrustGrant grant : allGrants) {
        for (const PlatformText text : allPlatformTexts) {
            const std::string chinese(
                platformText(text, grant, TextPlatform::linuxDesktop).chinese);
            // Looks for the straight ASCII quote; the curly ones are different characters and are
            // not matched.
            EXPECT_EQ(chinese.find('"'), std::string::npos) << platformTextName(text);
            // The texts keep the word Dock as it is, so neither this Chinese name nor the mixed
            // form on the next line may appear.
            EXPECT_EQ(chinese.find("程序坞"), std::string::npos) << platformTextName(text);
            EXPECT_EQ(chinese.find("Dock 栏"), std::string::npos) << platformTextName(text);
            // Two sentences or more: the last ends like the others.
            if (chinese.find("。") != std::string::npos) {
                EXPECT_TRUE(chinese.ends_with("。")) << platformTextName(text) << ": " << chinese;
            }
        }
    }
    // The rule above applies only to texts that contain a full stop, so one with none at all would
    // pass. These two are required to end in one.
    for (const PlatformText text : {PlatformText::settingsPrivacy, PlatformText::guideTimeout}) {
        for (const TrustGrant grant : {TrustGrant::shellExtension, TrustGrant::nothing}) {
            EXPECT_TRUE(std::string(platformText(text, grant, TextPlatform::linuxDesktop).chinese)
                            .ends_with("。"))
                << platformTextName(text);
        }
    }
    // Short labels without a full stop are outside the sentence rule, so two of them are compared
    // in full.
    EXPECT_EQ(platformText(PlatformText::alertNotNowButton, TrustGrant::shellExtension,
                           TextPlatform::linuxDesktop)
                  .chinese,
              "以后再说");
    EXPECT_EQ(
        platformText(PlatformText::languageChinese, TrustGrant::nothing, TextPlatform::linuxDesktop)
            .chinese,
        "简体中文");
}

// The hint names the dock's own option where the dock is known.
TEST(QuillmerePlatformText, TheHidingHintNamesTheFoundDocksOwnOption) {
    // english is only the fragment that names the option, not the whole hint; an empty dock stands
    // for one that was not identified.
    struct Row {
        std::optional<std::string> dock;
        const char* english;
    };
    const Row rows[] = {
        {"Dash to Dock", "“Intelligent autohide” in Dash to Dock's settings"},
        {"Ubuntu Dock", "“Auto-hide the Dock”"},
        {"Plank", "hide mode in Plank's preferences"},
        {"xfce4-panel", "“Automatically hide the panel”"},
        {std::nullopt, "its automatic hiding"},
    };
    for (const Row& row : rows) {
        const TextPair hint = dockHidingHint(row.dock, TextPlatform::linuxDesktop);
        EXPECT_NE(hint.english.find(row.english), std::string_view::npos) << hint.english;
        // This phrase belongs to the macOS hint, which the last check of this test expects word
        // for word.
        EXPECT_EQ(hint.english.find("Automatically hide and show"), std::string_view::npos);
        EXPECT_TRUE(hint.chinese.ends_with("。")) << hint.chinese;
        EXPECT_EQ(hint.chinese.find("程序坞"), std::string_view::npos) << hint.chinese;
    }
    // A dock name is passed on purpose: on macOS the hint stays the system's own even when "Plank"
    // is given.
    EXPECT_EQ(dockHidingHint("Plank", TextPlatform::macOS).english,
              "If the Dock is still visible, manually enable “Automatically hide and show the "
              "Dock”");
}

TEST(QuillmerePlatformText, EveryTextHasItsOwnName) {
    // The set stores views, so the names have to outlive the call that returns them.
    std::set<std::string_view> names;
    for (const PlatformText text : allPlatformTexts) {
        EXPECT_FALSE(platformTextName(text).empty());
        names.insert(platformTextName(text));
    }
    // Duplicates collapse in the set, so two texts sharing a name would make it smaller than the
    // list.
    EXPECT_EQ(names.size(), allPlatformTexts.size());
}

} // namespace
} // namespace quillmere
