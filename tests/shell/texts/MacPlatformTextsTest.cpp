/*
 * Checks the Mac wording word for word, in English and Chinese, against literals written out here,
 * so a change of wording in PlatformTexts has to be made in both places. Each test asks a static
 * PlatformTexts function and compares the answer; no state passes between tests, so they run in
 * any order. Inputs that must not matter, the kind of grant and the name of the dock found, are
 * varied while the expected text stays fixed. Only the support and privacy addresses are built
 * from QuillmereConfiguration, so a new mailbox or site needs no edit here.
 */
#include "PlatformTexts.h"
#include "state/QuillmereConfiguration.h"

#include <gtest/gtest.h>
#include <string>

namespace quillmere {
namespace {

using platform::TrustGrant;

// Written out by hand, since C++ cannot loop over an enum: a grant added later is covered only
// once it is listed here.
constexpr TrustGrant allGrants[] = {TrustGrant::accessibilityPermission, TrustGrant::shellExtension,
                                    TrustGrant::nothing, TrustGrant::unavailable};

TEST(MacPlatformTexts, TheSystemsOwnTextsWhateverTheGrant) {
    struct Row {
        PlatformText text;
        const char* english;
        const char* chinese;
    };
    // Neighbouring literals are joined with nothing between them, so the space before a closing
    // quote is the one that shows in the sentence. The Chinese texts may break in the middle of a
    // word for the same reason.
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
        // Ten texts under four grants make 40 lookups, and a text that differs for just one grant
        // fails.
        for (const TrustGrant grant : allGrants) {
            const TextPair pair = PlatformTexts::text(row.text, grant);
            // The rows share these two checks, so the name printed on failure tells which text was
            // wrong.
            EXPECT_EQ(pair.english, row.english) << platformTextName(row.text);
            EXPECT_EQ(pair.chinese, row.chinese) << platformTextName(row.text);
        }
    }
}

// The one hint, whichever dock was found.
TEST(MacPlatformTexts, TheHidingHintIsTheDocksOwnOption) {
    // A named dock and no dock at all must give the same words, so the name passed in may not turn
    // up in the hint.
    for (const std::optional<std::string>& dock :
         {std::optional<std::string>("Plank"), std::optional<std::string>()}) {
        const TextPair hint = PlatformTexts::dockHidingHint(dock);
        // The curly quotes are part of the expected text; straight ones would fail.
        EXPECT_EQ(hint.english, "If the Dock is still visible, manually enable “Automatically hide "
                                "and show the Dock”");
        EXPECT_EQ(hint.chinese, "如果你还看得到 Dock 栏，需要手动开启“自动隐藏和显示程序坞”");
    }
}

TEST(MacPlatformTexts, KeysAreNamedWithTheirSymbols) {
    const std::pair<QuillmereModifier, const char*> rows[] = {
        {QuillmereModifier::option, "\u2325 Option"},
        {QuillmereModifier::control, "\u2303 Control"},
        {QuillmereModifier::shift, "\u21E7 Shift"},
        {QuillmereModifier::command, "\u2318 Command"}};
    for (const auto& [modifier, name] : rows) {
        EXPECT_EQ(PlatformTexts::shortcutText(modifier), name) << rawValue(modifier);
    }
}

// The Mac's usual displays by their place in the list; past them, only counted.
TEST(MacPlatformTexts, TheFirstDisplaysHaveStandByNames) {
    struct Row {
        std::size_t position;
        std::optional<std::pair<std::string_view, std::string_view>> name;
    };
    // Positions count from zero. 2 is the last with a name and 3 the first without, which pins the
    // boundary; 10 shows that the names do not start again further on.
    const Row rows[] = {
        {0, std::pair{"Built-in Display", "内建显示器"}},
        {1, std::pair{"Studio Display", "Studio 显示器"}},
        {2, std::pair{"HDMI Display", "HDMI 显示器"}},
        {3, std::nullopt},
        {10, std::nullopt},
    };
    for (const Row& row : rows) {
        const auto name = PlatformTexts::fallbackDisplayName(row.position);
        // Has to be an ASSERT: if a name came back for position 3, going on would dereference the
        // row's empty optional.
        ASSERT_EQ(name.has_value(), row.name.has_value()) << row.position;
        if (name) {
            EXPECT_EQ(name->english, row.name->first);
            EXPECT_EQ(name->chinese, row.name->second);
        }
    }
}

// Support is a mail with its subject; the address shown is the mailbox alone.
TEST(MacPlatformTexts, SupportIsAMailAndThePolicyIsOnTheSite) {
    // Made a std::string so that + can join it to the literals below.
    const std::string mailbox(QuillmereConfiguration::supportEmailAddress);
    EXPECT_EQ(PlatformTexts::supportAddress(), mailbox);
    // The space in the subject is written %20, because a mailto link cannot hold a bare space.
    EXPECT_EQ(PlatformTexts::supportLink(), "mailto:" + mailbox + "?subject=Quillmere%20Support");
    EXPECT_EQ(PlatformTexts::privacyPolicyAddress(),
              std::string(QuillmereConfiguration::privacyPolicySite) +
                  "/privacy/apps/quillmere/privacy.html");
}

} // namespace
} // namespace quillmere
