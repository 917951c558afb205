#pragma once

#include "platform/DisplayList.h"

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

// Queries on one screen of the platform's list.
namespace quillmere {

std::optional<std::uint32_t> quillmereDisplayID(const platform::ScreenDescription& screen);
// A rectangle of global display space in desktop space (origin at the
// primary's bottom-left, y upwards); screens is the whole list, primary first.
Rect quillmereDesktopRect(const Rect& global, std::span<const platform::ScreenDescription> screens);
// The UUID text when there is a display number and a UUID, else the legacy identifier.
std::string quillmereIdentifier(const platform::ScreenDescription& screen);
// The identifier and every older form the display still answers to.
std::set<std::string> quillmereMatchingIdentifiers(const platform::ScreenDescription& screen);
// The first screen, in list order, whose matching identifiers hold identifier exactly.
std::optional<platform::ScreenDescription>
quillmereFindScreen(const std::string& byIdentifier, const platform::DisplayList& displays);

} // namespace quillmere
