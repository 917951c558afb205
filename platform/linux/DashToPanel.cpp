#include "DashToPanel.h"

#include "LinuxDocks.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace quillmere::desktop {
namespace {

constexpr const char* shellSchema = "org.gnome.shell";
constexpr const char* schema = "org.gnome.shell.extensions.dash-to-panel";
constexpr const char* sourceName = "Dash to Panel";

void skipSpace(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r')) {
        text.remove_prefix(1);
    }
}

bool consume(std::string_view& text, char c) {
    skipSpace(text);
    if (text.empty() || text.front() != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// A JSON string without \u escapes, which no key or edge needs.
std::optional<std::string> jsonString(std::string_view& text) {
    if (!consume(text, '"')) {
        return std::nullopt;
    }
    std::string value;
    while (!text.empty()) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '"') {
            return value;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        }
        if (c == '\\') {
            if (text.empty() ||
                (text.front() != '"' && text.front() != '\\' && text.front() != '/')) {
                return std::nullopt;
            }
            value += text.front();
            text.remove_prefix(1);
            continue;
        }
        value += c;
    }
    return std::nullopt;
}

// "0" to "99", as a monitor's index is written.
std::optional<std::size_t> wholeNumber(const std::string& text) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.size() > 2 || error != std::errc() ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

DockPosition edgeNamed(const std::string& word) {
    return dockPositionNamed(dashToDockPosition(word));
}

} // namespace

std::optional<std::map<std::string, std::string>> parseStringObject(std::string_view json) {
    std::map<std::string, std::string> object;
    if (!consume(json, '{')) {
        return std::nullopt;
    }
    if (!consume(json, '}')) {
        do {
            auto key = jsonString(json);
            if (!key || !consume(json, ':')) {
                return std::nullopt;
            }
            auto value = jsonString(json);
            if (!value) {
                return std::nullopt;
            }
            object.insert_or_assign(std::move(*key), std::move(*value));
        } while (consume(json, ','));
        if (!consume(json, '}')) {
            return std::nullopt;
        }
    }
    skipSpace(json);
    return json.empty() ? std::optional(std::move(object)) : std::nullopt;
}

std::vector<std::string> dashToPanelMonitorKeys(std::span<const ShellMonitorName> monitors) {
    std::vector<std::string> keys;
    const auto taken = [&keys](const std::string& key) {
        return std::ranges::find(keys, key) != keys.end();
    };
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const ShellMonitorName& m = monitors[i];
        std::string key =
            !m.vendor.empty() && !m.serial.empty() ? m.vendor + "-" + m.serial : std::to_string(i);
        if (taken(key)) {
            key = !m.connector.empty() && !taken(m.connector) ? m.connector : std::to_string(i);
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

std::vector<platform::DockPlacement>
dashToPanelPlacements(const DashToPanelSettings& settings,
                      std::span<const ShellMonitorName> monitors) {
    std::vector<platform::DockPlacement> placements;
    const auto positions =
        parseStringObject(settings.panelPositions).value_or(std::map<std::string, std::string>());
    const std::vector<std::string> keys = dashToPanelMonitorKeys(monitors);
    std::size_t primary = 0;
    if (const auto byKey = std::ranges::find(keys, settings.primaryMonitor); byKey != keys.end()) {
        primary = static_cast<std::size_t>(byKey - keys.begin());
    } else if (const auto index = wholeNumber(settings.primaryMonitor);
               index && *index < monitors.size()) {
        primary = *index;
    } else {
        const auto shell = std::ranges::find_if(monitors, &ShellMonitorName::isPrimary);
        primary = shell == monitors.end() ? 0 : static_cast<std::size_t>(shell - monitors.begin());
    }
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        if (!settings.multiMonitors && i != primary) {
            continue;
        }
        std::string word = settings.panelPosition.empty() ? "BOTTOM" : settings.panelPosition;
        for (const std::string& key : {keys[i], std::to_string(i)}) {
            if (const auto it = positions.find(key); it != positions.end()) {
                word = it->second;
                break;
            }
        }
        platform::DockPlacement placement;
        placement.display = {monitors[i].connector, static_cast<int>(i)};
        placement.edge = edgeNamed(word);
        placement.hides =
            settings.intellihide && !(settings.intellihideOnlySecondary && i == primary);
        placement.source = sourceName;
        placements.push_back(std::move(placement));
    }
    return placements;
}

DashToPanel::DashToPanel(std::function<std::vector<ShellMonitorName>()> monitors,
                         Follower followMonitors)
    : monitors_(std::move(monitors)), followMonitors_(std::move(followMonitors)) {}

void DashToPanel::open() const {
    if (isOpen_) {
        return;
    }
    isOpen_ = true;
    const auto open = [this](const char* schemaId, const char* key) {
        auto opened = GSettingsKey::open(schemaId, {}, key, [this] { subscribers_.notify(); });
        GSettingsKey* raw = opened.get();
        if (opened) {
            keys_.push_back(std::move(opened));
        }
        return raw;
    };
    enabled_ = open(shellSchema, "enabled-extensions");
    disabled_ = open(shellSchema, "disabled-extensions");
    userOff_ = open(shellSchema, "disable-user-extensions");
    positions_ = open(schema, "panel-positions");
    position_ = open(schema, "panel-position");
    multiMonitors_ = open(schema, "multi-monitors");
    primaryMonitor_ = open(schema, "primary-monitor");
    intellihide_ = open(schema, "intellihide");
    onlySecondary_ = open(schema, "intellihide-only-secondary");
    if (followMonitors_) {
        monitorsFollowed_ = followMonitors_([this] { subscribers_.notify(); });
    }
}

DashToPanel::~DashToPanel() = default;

bool DashToPanel::isEnabled() const {
    open();
    if (enabled_ == nullptr || positions_ == nullptr) {
        return false;
    }
    const std::vector<std::string> none;
    const auto enabled = enabled_->strings().value_or(none);
    const auto disabled = disabled_ != nullptr ? disabled_->strings().value_or(none) : none;
    const bool userOff = userOff_ != nullptr && userOff_->boolean().value_or(false);
    const char* mode = std::getenv("GNOME_SHELL_SESSION_MODE");
    if (userOff || std::ranges::find(enabled, dashToPanelUuid) == enabled.end() ||
        std::ranges::find(disabled, dashToPanelUuid) != disabled.end()) {
        return false;
    }
    return enabledGnomeDock(enabled, disabled, userOff, mode != nullptr ? mode : "") !=
           DockKind::dashToDock;
}

std::vector<platform::DockPlacement> DashToPanel::placements() const {
    if (!isEnabled()) {
        return {};
    }
    DashToPanelSettings settings;
    settings.panelPositions = positions_->string().value_or("{}");
    if (position_ != nullptr) {
        settings.panelPosition = position_->string().value_or("BOTTOM");
    }
    if (multiMonitors_ != nullptr) {
        settings.multiMonitors = multiMonitors_->boolean().value_or(true);
    }
    if (primaryMonitor_ != nullptr) {
        const auto index = primaryMonitor_->integer();
        settings.primaryMonitor =
            index ? std::to_string(*index) : primaryMonitor_->string().value_or(std::string());
    }
    if (intellihide_ != nullptr) {
        settings.intellihide = intellihide_->boolean().value_or(false);
    }
    if (onlySecondary_ != nullptr) {
        settings.intellihideOnlySecondary = onlySecondary_->boolean().value_or(false);
    }
    return dashToPanelPlacements(settings, monitors_());
}

std::unique_ptr<platform::Subscription> DashToPanel::subscribe(std::function<void()> onChange) {
    open();
    return subscribers_.add(std::move(onChange));
}

} // namespace quillmere::desktop
