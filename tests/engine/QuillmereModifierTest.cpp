/*
 * Holds the full table of unlock modifiers: their order, stored raw value, platform key and the
 * label shown on macOS and on Linux. One test walks that table through each conversion in turn,
 * and the other makes sure that strings merely resembling a raw value are refused.
 */
#include "engine/QuillmereModifier.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(QuillmereModifier, CasesInOrderWithTheirValues) {
    struct Row {
        QuillmereModifier modifier;
        const char* raw;
        platform::ModifierKey key;
        const char* macShortcut;
        const char* linuxShortcut;
    };
    // The rows follow the order of allQuillmereModifiers, because the loop pairs the two by index.
    // Option maps to the alt key and command to super, so the labels differ by platform while the
    // raw values do not.
    const Row rows[] = {
        {QuillmereModifier::option, "option", platform::ModifierKey::alt, "\u2325 Option", "Alt"},
        {QuillmereModifier::control, "control", platform::ModifierKey::control, "\u2303 Control",
         "Ctrl"},
        {QuillmereModifier::shift, "shift", platform::ModifierKey::shift, "\u21E7 Shift", "Shift"},
        {QuillmereModifier::command, "command", platform::ModifierKey::super, "\u2318 Command",
         "Super"}};
    // Fatal, because the loop below indexes both arrays with the same i.
    ASSERT_EQ(allQuillmereModifiers.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(allQuillmereModifiers[i], rows[i].modifier);
        EXPECT_EQ(rawValue(rows[i].modifier), rows[i].raw);
        EXPECT_EQ(quillmereModifierFromRawValue(rows[i].raw), rows[i].modifier);
        EXPECT_EQ(modifierKey(rows[i].modifier), rows[i].key);
        EXPECT_EQ(shortcutText(rows[i].modifier, TextPlatform::macOS), rows[i].macShortcut);
        EXPECT_EQ(shortcutText(rows[i].modifier, TextPlatform::linuxDesktop),
                  rows[i].linuxShortcut);
        // Without a platform argument the label follows the build, so the expected text is chosen
        // by the same constant and the test holds on either system.
        EXPECT_EQ(shortcutText(rows[i].modifier), buildTextPlatform == TextPlatform::macOS
                                                      ? rows[i].macShortcut
                                                      : rows[i].linuxShortcut);
    }
}

TEST(QuillmereModifier, OnlyExactRawValuesConvert) {
    // "alt" is the name of a key and not a raw value, so it is refused along with wrong case, a
    // trailing space and the empty string.
    for (const char* raw : {"Option", "fn", "", "option ", "COMMAND", "alt"}) {
        EXPECT_EQ(quillmereModifierFromRawValue(raw), std::nullopt) << raw;
    }
}

} // namespace
} // namespace quillmere
