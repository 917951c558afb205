#include "engine/QuillmereModifier.h"

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(QuillmereModifier, CasesInOrderWithTheirValues) {
    struct Row {
        QuillmereModifier modifier;
        const char* raw;
        std::uint64_t mask;
        const char* macShortcut;
        const char* linuxShortcut;
    };
    const Row rows[] = {
        {QuillmereModifier::option, "option", 0x80000, "\u2325 Option", "Alt"},
        {QuillmereModifier::control, "control", 0x40000, "\u2303 Control", "Ctrl"},
        {QuillmereModifier::shift, "shift", 0x20000, "\u21E7 Shift", "Shift"},
        {QuillmereModifier::command, "command", 0x100000, "\u2318 Command", "Super"}};
    ASSERT_EQ(allQuillmereModifiers.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(allQuillmereModifiers[i], rows[i].modifier);
        EXPECT_EQ(rawValue(rows[i].modifier), rows[i].raw);
        EXPECT_EQ(quillmereModifierFromRawValue(rows[i].raw), rows[i].modifier);
        EXPECT_EQ(flagMask(rows[i].modifier), rows[i].mask);
        EXPECT_EQ(shortcutText(rows[i].modifier, TextPlatform::macOS), rows[i].macShortcut);
        EXPECT_EQ(shortcutText(rows[i].modifier, TextPlatform::linuxDesktop),
                  rows[i].linuxShortcut);
        EXPECT_EQ(shortcutText(rows[i].modifier), buildTextPlatform == TextPlatform::macOS
                                                      ? rows[i].macShortcut
                                                      : rows[i].linuxShortcut);
    }
}

TEST(QuillmereModifier, OnlyExactRawValuesConvert) {
    for (const char* raw : {"Option", "fn", "", "option ", "COMMAND", "alt"}) {
        EXPECT_EQ(quillmereModifierFromRawValue(raw), std::nullopt) << raw;
    }
}

} // namespace
} // namespace quillmere
