#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace quillmere::desktop {

using UuidBytes = std::array<std::uint8_t, 16>;

// A version-5 (SHA-1, name-based) UUID of name in namespaceId, as canonical
// 36-character upper-case text: the same name always gives the same text.
std::string nameBasedUuid(const UuidBytes& namespaceId, std::span<const std::uint8_t> name);

} // namespace quillmere::desktop
