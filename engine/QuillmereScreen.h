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
// The frame in global display space; screens is the whole list, primary first.
Rect quillmereCGFrame(const platform::ScreenDescription& screen,
                      std::span<const platform::ScreenDescription> screens);
// e.g. Optional(1)-1920.0-1080.0-Optional(8)-Optional("NSCalibratedRGBColorSpace")
std::string quillmereLegacyIdentifier(const platform::ScreenDescription& screen);
// The UUID text when there is a display number and a UUID, else the legacy identifier.
std::string quillmereIdentifier(const platform::ScreenDescription& screen);
// Also the former UUID, where there is a display number.
std::set<std::string> quillmereMatchingIdentifiers(const platform::ScreenDescription& screen);
// The first screen, in list order, whose matching identifiers hold identifier exactly.
std::optional<platform::ScreenDescription>
quillmereFindScreen(const std::string& byIdentifier, const platform::DisplayList& displays);

} // namespace quillmere
