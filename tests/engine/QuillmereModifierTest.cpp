/*
 * Pins the modifier list, its raw strings and its key mapping to one table, then checks that near
 * misses of a raw string give no modifier.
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
    };
    const Row rows[] = {{QuillmereModifier::option, "option", platform::ModifierKey::alt},
                        {QuillmereModifier::control, "control", platform::ModifierKey::control},
                        {QuillmereModifier::shift, "shift", platform::ModifierKey::shift},
                        {QuillmereModifier::command, "command", platform::ModifierKey::super}};
    // ASSERT rather than EXPECT, because the loop indexes allQuillmereModifiers by the table's
    // length and would read past the end of a shorter list.
    ASSERT_EQ(allQuillmereModifiers.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(allQuillmereModifiers[i], rows[i].modifier);
        EXPECT_EQ(rawValue(rows[i].modifier), rows[i].raw);
        EXPECT_EQ(quillmereModifierFromRawValue(rows[i].raw), rows[i].modifier);
        EXPECT_EQ(modifierKey(rows[i].modifier), rows[i].key);
    }
}

TEST(QuillmereModifier, OnlyExactRawValuesConvert) {
    // Wrong case, a trailing blank, the empty string and foreign names all miss; "alt" misses too,
    // although option maps to ModifierKey::alt.
    for (const char* raw : {"Option", "fn", "", "option ", "COMMAND", "alt"}) {
        EXPECT_EQ(quillmereModifierFromRawValue(raw), std::nullopt) << raw;
    }
}

} // namespace
} // namespace quillmere
