#pragma once

#include "QuillmerePlatformText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillmere {

// The key that lifts the block while held.
enum class QuillmereModifier { option, control, shift, command };

inline constexpr std::array<QuillmereModifier, 4> allQuillmereModifiers{
    QuillmereModifier::option, QuillmereModifier::control, QuillmereModifier::shift,
    QuillmereModifier::command};

// Event flag bits, as the tap reports them.
inline constexpr std::uint64_t eventFlagMaskAlternate = 0x80000;
inline constexpr std::uint64_t eventFlagMaskControl = 0x40000;
inline constexpr std::uint64_t eventFlagMaskShift = 0x20000;
inline constexpr std::uint64_t eventFlagMaskCommand = 0x100000;

std::string_view rawValue(QuillmereModifier modifier);
// Exactly "option", "control", "shift" or "command"; nothing otherwise.
std::optional<QuillmereModifier> quillmereModifierFromRawValue(std::string_view raw);
std::uint64_t flagMask(QuillmereModifier modifier);
// The same in both languages: the key's symbol and name on macOS ("⌥ Option"),
// the name on the key on a Linux desktop ("Alt"). The stored raw value stays.
std::string_view shortcutText(QuillmereModifier modifier,
                              TextPlatform platform = buildTextPlatform);

} // namespace quillmere
