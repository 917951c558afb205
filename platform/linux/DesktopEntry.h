#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces of the Desktop Entry format an autostart entry needs.
namespace quillmere::desktop::DesktopEntry {

// A value of type string as the file holds it: \s \n \t \r \\ escaped.
std::string escapeString(std::string_view value);
std::string unescapeString(std::string_view value);

// One argument of an Exec line, double-quoted with ", `, $ and \ escaped and
// % doubled, before the value is escaped as a string.
std::string quoteExecArgument(std::string_view argument);
// The arguments of an Exec value (already unescaped as a string); nothing
// when its quoting is broken.
std::optional<std::vector<std::string>> splitExec(std::string_view exec);

// The keys of one group with their raw values; later duplicates are ignored.
std::map<std::string, std::string> readGroup(std::string_view text,
                                             std::string_view group = "Desktop Entry");

bool isValidUtf8(std::string_view text);

} // namespace quillmere::desktop::DesktopEntry
