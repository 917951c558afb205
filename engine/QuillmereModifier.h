#pragma once

#include "platform/EventTap.h"

#include <array>
#include <optional>
#include <string_view>

namespace quillmere {

// The key that lifts the block while held.
enum class QuillmereModifier { option, control, shift, command };

inline constexpr std::array<QuillmereModifier, 4> allQuillmereModifiers{
    QuillmereModifier::option, QuillmereModifier::control, QuillmereModifier::shift,
    QuillmereModifier::command};

std::string_view rawValue(QuillmereModifier modifier);
// Exactly "option", "control", "shift" or "command"; nothing otherwise.
std::optional<QuillmereModifier> quillmereModifierFromRawValue(std::string_view raw);
// The key that must be held: Option is Alt and Command is Super on other keyboards.
platform::ModifierKey modifierKey(QuillmereModifier modifier);

} // namespace quillmere
