#pragma once

#include "engine/DisplaySnapshot.h"
#include "engine/QuillmerePlatformText.h"
#include "state/QuillmereModel.h"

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

std::string lockStatusText(bool pinActive, PinWait wait, const Localize& localize);
// pinSet: the pin is active or waits for a display; the button then takes it off.
std::string lockButtonTitle(bool pinSet, const Localize& localize);
std::string hideStatusText(bool popUpBlockActive, const Localize& localize);
std::string hideButtonTitle(bool popUpBlockActive, const Localize& localize);
// While the block is on, the platform's hint that names the found dock's own
// hiding option.
std::string hideDescriptionText(bool popUpBlockActive, const TextPair& dockHidingHint,
                                const Localize& localize);
// Why those displays get no zone: their docks always show there. Empty for none.
std::string shownDockNotice(std::span<const QuillmereModel::ShownDockDisplay> displays,
                            const Localize& localize);
// What a waiting pin waits for; empty when it does not wait. displayName may be empty.
std::string pinNotice(PinWait wait, const std::string& displayName, const Localize& localize);
// The status of a mode whose guard failed.
std::string stoppedStatusText(const Localize& localize);
// The tray icon's tooltip: the product and what it does now.
std::string trayToolTip(bool pinActive, bool popUpBlockActive, PinWait wait,
                        const std::string& displayName, const Localize& localize);
// The header over the display rows of the tray menu.
std::string displaySectionTitle(PinWait wait, const std::string& displayName,
                                const Localize& localize);

// Where the display sits relative to the first main display of displays,
// judged by the centres of their desktop-space frames.
std::string displayRoleLabel(const DisplaySnapshot& display,
                             std::span<const DisplaySnapshot> displays, const Localize& localize);
// A stand-by name from the display's position in the list alone: the
// platform's name for that position where it has one, else a number.
std::string fallbackDisplayLabel(std::size_t position, const std::optional<TextPair>& platformName,
                                 const Localize& localize);

} // namespace quillmere::ContentViewText
