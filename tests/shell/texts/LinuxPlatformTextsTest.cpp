/*
 * Checks the wording PlatformTexts gives on Linux, in English and in Chinese. Many tests look up a
 * TextPair by text and TrustGrant and search it for words that must or must not occur; a few fixed
 * phrases are compared whole. Two sweeps go through allPlatformTexts for the grants listed here,
 * so a text added to that list is checked for foreign words and Chinese punctuation without a new
 * test. The rest cover the names particular to a desktop, a dock, a key or the project's pages.
 */
#include "PlatformTexts.h"
#include "state/QuillmereConfiguration.h"

#include <gtest/gtest.h>
#include <string>

namespace quillmere {
namespace {

using platform::TrustGrant;

// Listed by hand: a grant that is not in here is left out of both sweeps.
constexpr TrustGrant allGrants[] = {TrustGrant::accessibilityPermission, TrustGrant::shellExtension,
                                    TrustGrant::kwinPlugin, TrustGrant::nothing,
                                    TrustGrant::unavailable};

// Where there is nothing of the kind, the button's text is empty and no button shows.
bool mayBeEmpty(PlatformText text, TrustGrant grant) {
    // Despite the name this is exact, as the sweep compares it for equality: a text listed here
    // must be empty and any other must not. The guide's open button, for example, is filled for
    // shellExtension and kwinPlugin and empty for the other grants.
    return (text == PlatformText::settingsPermissionButton && grant == TrustGrant::nothing) ||
           (text == PlatformText::guideOpenButton && grant != TrustGrant::shellExtension &&
            grant != TrustGrant::kwinPlugin);
}

// KDE Plasma's settings application is called System Settings too, and its
// shortcut page has a Command or Script entry: those words are its own.
std::string withoutPlasmasOwnWords(std::string_view text) {
    // Cuts from the first "KDE Plasma" up to the "Xfce" after it: "GNOME: a KDE Plasma: b Xfce: c"
    // becomes "GNOME: a Xfce: c". If no "Xfce" follows, the count is larger than the text and
    // erase stops at its end, so everything from "KDE Plasma" on is dropped.
    std::string kept(text);
    const std::size_t plasma = kept.find("KDE Plasma");
    if (plasma != std::string::npos) {
        kept.erase(plasma, kept.find("Xfce", plasma) - plasma);
    }
    return kept;
}

TEST(LinuxPlatformTexts, NoLinuxTextNamesWhatOnlyAMacHas) {
    // Matched as parts of words and with their case: "Options" would fail, "option" would not. The
    // blank after "Mac" keeps words such as "Machine" from matching.
    const char* macWords[] = {
        "macOS",         "Mac ",       "System Settings", "Privacy & Security",
        "Accessibility", "Option",     "Command",         "\u2325",
        "\u2318",        "CGEventTap", "系统设置",        "隐私与安全性",
        "辅助功能",      "隐私设置"};
    for (const TrustGrant grant : allGrants) {
        for (const PlatformText text : allPlatformTexts) {
            const TextPair pair = PlatformTexts::text(text, grant);
            // Both languages are held to the same rule, so a button cannot appear in one language
            // and be missing in the other.
            EXPECT_EQ(pair.english.empty(), mayBeEmpty(text, grant)) << platformTextName(text);
            EXPECT_EQ(pair.chinese.empty(), mayBeEmpty(text, grant)) << platformTextName(text);
            for (const char* word : macWords) {
                // The Plasma part is cut before the search, so "System Settings" is accepted there
                // and still fails anywhere else in the text.
                EXPECT_EQ(withoutPlasmasOwnWords(pair.english).find(word), std::string::npos)
                    << platformTextName(text) << ": " << word;
                EXPECT_EQ(withoutPlasmasOwnWords(pair.chinese).find(word), std::string::npos)
                    << platformTextName(text) << ": " << word;
            }
        }
    }
}

TEST(LinuxPlatformTexts, OnGnomeThePermissionIsTheExtensionAndAFreshInstallNeedsALogIn) {
    for (const PlatformText text :
         {PlatformText::alertTitle, PlatformText::alertOpenButton, PlatformText::guideInstruction,
          PlatformText::guideTimeout, PlatformText::settingsPermissionButton,
          PlatformText::guardUntrusted, PlatformText::permissionNotice}) {
        const TextPair pair = PlatformTexts::text(text, TrustGrant::shellExtension);
        // Without its first letter the word matches both "Extension" and "extension", at the start
        // of a title or inside a sentence.
        EXPECT_NE(std::string(pair.english).find("xtension"), std::string::npos)
            << platformTextName(text);
        EXPECT_NE(std::string(pair.chinese).find("扩展"), std::string::npos)
            << platformTextName(text);
    }
    // Only the three longer explanations must mention the new login; titles and buttons are not
    // held to it.
    for (const PlatformText text : {PlatformText::guideInstruction, PlatformText::guideTimeout,
                                    PlatformText::permissionNotice}) {
        const TextPair pair = PlatformTexts::text(text, TrustGrant::shellExtension);
        EXPECT_NE(std::string(pair.english).find("log out and back in once"), std::string::npos)
            << platformTextName(text);
        EXPECT_NE(std::string(pair.chinese).find("注销并重新登录一次"), std::string::npos)
            << platformTextName(text);
    }
}

TEST(LinuxPlatformTexts, OnPlasmaThePermissionIsTheKWinPluginAndAMissingOneIsInstalledByPackage) {
    for (const PlatformText text :
         {PlatformText::alertTitle, PlatformText::alertOpenButton, PlatformText::guideInstruction,
          PlatformText::guideTimeout, PlatformText::settingsPermissionButton,
          PlatformText::guardUntrusted, PlatformText::permissionNotice}) {
        const TextPair pair = PlatformTexts::text(text, TrustGrant::kwinPlugin);
        // Matches "Plugin" and "plugin" alike.
        EXPECT_TRUE(std::string(pair.english).find("lugin") != std::string::npos)
            << platformTextName(text);
        EXPECT_TRUE(std::string(pair.chinese).find("插件") != std::string::npos)
            << platformTextName(text);
    }
    for (const PlatformText text : {PlatformText::guideInstruction, PlatformText::guideTimeout,
                                    PlatformText::permissionNotice}) {
        const TextPair pair = PlatformTexts::text(text, TrustGrant::kwinPlugin);
        // The package name is the same in both languages, as it is typed and not translated.
        EXPECT_NE(std::string(pair.english).find("quillmere-kwin-plugin"), std::string::npos);
        EXPECT_NE(std::string(pair.chinese).find("quillmere-kwin-plugin"), std::string::npos);
    }
}

TEST(LinuxPlatformTexts, ASessionNothingGuardsSaysWhichSessionsCanBe) {
    const TextPair use = PlatformTexts::text(PlatformText::alertUse, TrustGrant::unavailable);
    EXPECT_NE(std::string(use.english).find("Plasma 5 on Wayland"), std::string::npos);
    const TextPair how =
        PlatformTexts::text(PlatformText::guideInstruction, TrustGrant::unavailable);
    // The same session name in each language's own quotes: straight ones in English, typographic
    // ones in Chinese, where the typography sweep rejects the straight mark.
    EXPECT_NE(std::string(how.english).find("\"Plasma (X11)\""), std::string::npos);
    EXPECT_NE(std::string(how.chinese).find("“Plasma (X11)”"), std::string::npos);
}

// Each desktop's own place for a key that runs a command, in its own words,
// and the two commands a key wants.
TEST(LinuxPlatformTexts, TheCommandShortcutsNameEachDesktopsPlace) {
    const TextPair pair =
        PlatformTexts::text(PlatformText::settingsCommandShortcuts, TrustGrant::nothing);
    // The commands and menu paths are matched to the letter, separators included, so a change in
    // the wording of a path has to be made here too.
    for (const std::string_view words :
         {"quillmere --prevent toggle", "quillmere --pin",
          "GNOME: Settings › Keyboard › View and Customize Shortcuts › Custom Shortcuts",
          "KDE Plasma: System Settings › Keyboard › Shortcuts › Add New › Command or Script",
          "Xfce: Settings › Keyboard › Application Shortcuts"}) {
        EXPECT_NE(pair.english.find(words), std::string_view::npos) << words;
    }
    // Plasma's path is looked for in the English text only; the Chinese list has the commands,
    // GNOME and Xfce.
    for (const std::string_view words :
         {"quillmere --prevent toggle", "quillmere --pin",
          "GNOME：设置 › 键盘 › 查看及自定义快捷键 › 自定义快捷键", "Xfce：设置 › 键盘 › 应用程序快捷键"}) {
        EXPECT_NE(pair.chinese.find(words), std::string_view::npos) << words;
    }
}

TEST(LinuxPlatformTexts, OnX11TheNoticeSaysNothingIsNeeded) {
    const TextPair notice =
        PlatformTexts::text(PlatformText::permissionNotice, TrustGrant::nothing);
    EXPECT_EQ(notice.english,
              "On X11, Quillmere needs no permission: it guards this session as it is.");
    EXPECT_EQ(notice.chinese, "在 X11 会话中，Quillmere 无需任何权限，可直接使用。");
    // find returns an offset, so the phrase must first occur at 55, the length of the sentence's
    // beginning given here.
    EXPECT_EQ(PlatformTexts::text(PlatformText::settingsPrivacy, TrustGrant::nothing)
                  .english.find("on this computer"),
              std::string_view("Quillmere only reads display layout and mouse position ").size());
}

// Chinese sentences end in a full stop, a colon or no mark at all for a
// button; quotes inside them are the typographic ones.
TEST(LinuxPlatformTexts, LinuxChineseTextsUseChineseTypography) {
    for (const TrustGrant grant : allGrants) {
        for (const PlatformText text : allPlatformTexts) {
            const std::string chinese(PlatformTexts::text(text, grant).chinese);
            EXPECT_EQ(chinese.find('"'), std::string::npos) << platformTextName(text);
            // Neither of these two Chinese renderings of the Dock may appear in a Linux text.
            EXPECT_EQ(chinese.find("程序坞"), std::string::npos) << platformTextName(text);
            EXPECT_EQ(chinese.find("Dock 栏"), std::string::npos) << platformTextName(text);
            // Two sentences or more: the last ends like the others.
            if (chinese.find("。") != std::string::npos) {
                // One full stop anywhere means the text is made of sentences, so it must also end
                // with one. A button label has none and is let through.
                EXPECT_TRUE(chinese.ends_with("。")) << platformTextName(text) << ": " << chinese;
            }
        }
    }
    // The sweep accepts a text with no full stop at all; these two are sentences and must end with
    // one in any case.
    for (const PlatformText text : {PlatformText::settingsPrivacy, PlatformText::guideTimeout}) {
        for (const TrustGrant grant : {TrustGrant::shellExtension, TrustGrant::nothing}) {
            EXPECT_TRUE(std::string(PlatformTexts::text(text, grant).chinese).ends_with("。"))
                << platformTextName(text);
        }
    }
    EXPECT_EQ(
        PlatformTexts::text(PlatformText::alertNotNowButton, TrustGrant::shellExtension).chinese,
        "以后再说");
    EXPECT_EQ(PlatformTexts::text(PlatformText::languageChinese, TrustGrant::nothing).chinese,
              "简体中文");
}

// The hint names the dock's own option where the dock is known.
TEST(LinuxPlatformTexts, TheHidingHintNamesTheFoundDocksOwnOption) {
    struct Row {
        std::optional<std::string> dock;
        const char* english;
    };
    // The quoted words are fragments to be found in the hint, not the whole of it. The last two
    // rows show that an unknown dock and no dock at all get the same general wording.
    const Row rows[] = {
        {"Dash to Dock", "“Intelligent autohide” in Dash to Dock's settings"},
        {"Ubuntu Dock", "“Auto-hide the Dock”"},
        {"Plank", "hide mode in Plank's preferences"},
        {"xfce4-panel", "“Automatically hide the panel”"},
        {"Cinnamon panel", "“Auto-hide panel” in the Panel settings"},
        {"MATE panel", "“Autohide” in the panel's Properties"},
        {"Budgie panel", "“Automatically hide” for the panel in Budgie Desktop Settings"},
        {"Latte Dock", "“Auto Hide”"},
        {"LXQt panel", "“Auto-hide” in Configure Panel"},
        {"tint2", "“Autohide” for the panel in tint2's settings"},
        {"Cairo-Dock", "“Keep the dock hidden”"},
        {"a dock nobody knows", "its automatic hiding"},
        {std::nullopt, "its automatic hiding"},
    };
    for (const Row& row : rows) {
        const TextPair hint = PlatformTexts::dockHidingHint(row.dock);
        EXPECT_NE(hint.english.find(row.english), std::string_view::npos) << hint.english;
        // The longer phrase must not appear for any dock. Xfce's "Automatically hide the panel"
        // passes, as it differs after "hide".
        EXPECT_EQ(hint.english.find("Automatically hide and show"), std::string_view::npos);
        EXPECT_TRUE(hint.chinese.ends_with("。")) << hint.chinese;
        EXPECT_EQ(hint.chinese.find("程序坞"), std::string_view::npos) << hint.chinese;
    }
}

// Where no program opens the panel's settings, the notice says the way on the panel itself.
TEST(LinuxPlatformTexts, TheSettingsNoticeSaysWhereThePanelKeepsItsSettings) {
    // The text from the general table, which the docks without a way of their own must get
    // unchanged.
    const TextPair general =
        PlatformTexts::text(PlatformText::dockSettingsNotice, TrustGrant::nothing);
    const std::pair<std::optional<std::string>, const char*> rows[] = {
        {"MATE panel", "choose Properties"},
        {"LXQt panel", "choose Configure Panel"},
        {"Cairo-Dock", "choose Cairo-Dock, then Configure"},
    };
    for (const auto& [dock, way] : rows) {
        const TextPair notice = PlatformTexts::dockSettingsNotice(dock);
        EXPECT_NE(notice.english.find(way), std::string::npos) << notice.english;
        EXPECT_TRUE(notice.chinese.ends_with("。")) << notice.chinese;
        // The Chinese notice must tell the user to right-click, as the way in is the panel's own
        // menu.
        EXPECT_NE(notice.chinese.find("右击"), std::string::npos) << notice.chinese;
    }
    // tint2 and Plank have a hiding hint of their own, but here they fall back to the general
    // notice, just as a missing name does.
    const std::optional<std::string> others[] = {"tint2", std::nullopt, "Plank"};
    for (const auto& dock : others) {
        EXPECT_EQ(PlatformTexts::dockSettingsNotice(dock).english, general.english);
        EXPECT_EQ(PlatformTexts::dockSettingsNotice(dock).chinese, general.chinese);
    }
}

// The names on the keys; the stored raw values stay the Mac's.
TEST(LinuxPlatformTexts, KeysAreNamedAsOnTheKeyboard) {
    const std::pair<QuillmereModifier, const char*> rows[] = {
        {QuillmereModifier::option, "Alt"},
        {QuillmereModifier::control, "Ctrl"},
        {QuillmereModifier::shift, "Shift"},
        {QuillmereModifier::command, "Super"}};
    for (const auto& [modifier, name] : rows) {
        // The raw value is printed only on failure, to tell which modifier had the wrong name.
        EXPECT_EQ(PlatformTexts::shortcutText(modifier), name) << rawValue(modifier);
    }
}

// No other platform's products: a display without a name is only counted.
TEST(LinuxPlatformTexts, NoDisplayHasAStandByName) {
    // Includes the first position and one well beyond a usual desk, so no place in the list may
    // bring a name back.
    for (const std::size_t position : {0u, 1u, 2u, 3u, 10u}) {
        EXPECT_EQ(PlatformTexts::fallbackDisplayName(position), std::nullopt) << position;
    }
}

// Both lead to the project's own pages, which the browser opens.
TEST(LinuxPlatformTexts, PrivacyPolicyAndSupportAreTheProjectsPages) {
    // The paths are appended with their own slash, so the address must not end in one. The support
    // address and the support link must both give the same page.
    const std::string project(QuillmereConfiguration::projectAddress);
    EXPECT_EQ(PlatformTexts::privacyPolicyAddress(), project + "/blob/main/PRIVACY.md");
    EXPECT_EQ(PlatformTexts::supportAddress(), project + "/issues");
    EXPECT_EQ(PlatformTexts::supportLink(), project + "/issues");
    // No placeholder: the project's own address.
    EXPECT_EQ(project.find(".example"), std::string::npos);
}

} // namespace
} // namespace quillmere
