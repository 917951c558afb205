#include "IniText.h"


namespace quillmere::desktop {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// "[Containments][1][General]" as "Containments/1/General"; nothing for a
// line that is not a whole group header.
std::optional<std::string> groupName(std::string_view line) {
    std::string name;
    while (!line.empty()) {
        if (line.front() != '[') {
            return std::nullopt;
        }
        const std::size_t end = line.find(']');
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        if (!name.empty()) {
            name += '/';
        }
        name += line.substr(1, end - 1);
        line.remove_prefix(end + 1);
    }
    return name;
}

// A QSettings string in quotes, with its escapes; anything else as written.
std::string unquoted(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::string(value);
    }
    std::string text;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        text += value[i];
    }
    return text;
}

} // namespace

IniText::IniText(std::string_view text) {
    std::string group = "General";
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            if (auto name = groupName(line)) {
                group = std::move(*name);
                groups_[group];
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        std::string_view key = trimmed(line.substr(0, equals));
        // KConfig's flags ("key[$e]") and GKeyFile's locales ("Name[zh_CN]") name
        // another key: only the plain one counts.
        if (key.empty() || key.find('[') != std::string_view::npos) {
            continue;
        }
        groups_[group][std::string(key)] = unquoted(trimmed(line.substr(equals + 1)));
    }
}

std::optional<std::string> IniText::value(std::string_view group, std::string_view key) const {
    const auto keys = groups_.find(group);
    if (keys == groups_.end()) {
        return std::nullopt;
    }
    const auto found = keys->second.find(key);
    return found == keys->second.end() ? std::nullopt : std::optional(found->second);
}

std::vector<std::string> IniText::childGroups(std::string_view parent) const {
    std::vector<std::string> children;
    const std::string prefix = std::string(parent) + '/';
    for (const auto& [name, keys] : groups_) {
        if (name.starts_with(prefix) && name.find('/', prefix.size()) == std::string::npos) {
            children.push_back(name.substr(prefix.size()));
        }
    }
    return children;
}

} // namespace quillmere::desktop
