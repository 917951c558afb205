#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere::desktop {

// The groups and keys of a settings file in any of the INI dialects the panels
// write: GKeyFile ("key = value"), KConfig ("[Containments][1][General]",
// "key[$i]=value") and QSettings (keys before the first group are "General",
// strings may be quoted). Nested group names are joined with '/'; a key seen
// twice keeps its last value. Nothing here fails: a line that is not a group or
// a key is passed over, as the panels themselves do.
class IniText final {
public:
    explicit IniText(std::string_view text);

    std::optional<std::string> value(std::string_view group, std::string_view key) const;
    // The names of the groups directly below parent ("Containments" gives "1", "6").
    std::vector<std::string> childGroups(std::string_view parent) const;

private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> groups_;
};

} // namespace quillmere::desktop
