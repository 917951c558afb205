#pragma once

#include "engine/DisplaySnapshot.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// The texts of the main window that depend on the state, in the language the
// given rule picks.
namespace quillmere::ContentViewText {

// Returns the English or the Chinese text.
using Localize = std::function<std::string(std::string_view english, std::string_view chinese)>;

std::string lockStatusText(bool pinned, const Localize& localize);
std::string lockButtonTitle(bool pinned, const Localize& localize);
std::string hideStatusText(bool preventingPopUp, const Localize& localize);
std::string hideButtonTitle(bool preventingPopUp, const Localize& localize);
std::string hideDescriptionText(bool preventingPopUp, const Localize& localize);

// Where the display sits relative to the first main display of displays,
// judged by the centres of their desktop-space frames.
std::string displayRoleLabel(const DisplaySnapshot& display,
                             std::span<const DisplaySnapshot> displays, const Localize& localize);
// A stand-by name from the display's position in the list alone.
std::string fallbackDisplayLabel(std::size_t position, const Localize& localize);

} // namespace quillmere::ContentViewText
