/*
 * Reads the edge and the hiding of one Plank dock from GSettings. Both getters go through
 * openDock(), which looks up the first enabled dock and opens its two keys again when its name has
 * changed. A new "enabled-docks" value therefore takes effect at the next read.
 */
#include "PlankDockPreferences.h"

#include <algorithm>
#include <string_view>

namespace quillmere::desktop {
namespace {

constexpr const char* plankSchema = "net.launchpad.plank";
constexpr const char* plankDockSchema = "net.launchpad.plank.dock.settings";
constexpr const char* plankDockPathPrefix = "/net/launchpad/plank/docks/";

// The name becomes one step of a settings path: a slash in it would add a step, and an empty name
// would leave two slashes in a row, which GSettings rejects.
bool isDockName(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

} // namespace

// Only the first entry is looked at: "dock2", "dock1" gives "dock2", while "my dock", "dock2"
// gives "dock1", not "dock2".
std::string plankDockName(const std::optional<std::vector<std::string>>& enabledDocks) {
    if (enabledDocks && !enabledDocks->empty() && isDockName(enabledDocks->front())) {
        return enabledDocks->front();
    }
    return "dock1";
}

std::optional<bool> plankHides(const std::optional<std::string>& hideMode) {
    return hideMode ? std::optional(*hideMode != "none") : std::nullopt;
}

PlankDockPreferences::PlankDockPreferences(std::function<void()> onChange)
    : onChange_(std::move(onChange)) {}

PlankDockPreferences::~PlankDockPreferences() = default;

void PlankDockPreferences::openDock() const {
    if (!docks_) {
        docks_ = GSettingsKey::open(plankSchema, {}, "enabled-docks", onChange_);
    }
    const std::string name = plankDockName(docks_ ? docks_->strings() : std::nullopt);
    // Keys that failed to open are not tried again until the name changes, whereas docks_ is tried
    // at each read while it is null.
    if (!isDockOpen_ || name != dockName_) {
        dockName_ = name;
        isDockOpen_ = true;
        const std::string path = plankDockPathPrefix + name + "/";
        position_ = GSettingsKey::open(plankDockSchema, path, "position", onChange_);
        hideMode_ = GSettingsKey::open(plankDockSchema, path, "hide-mode", onChange_);
    }
}

std::optional<std::string> PlankDockPreferences::position() const {
    openDock();
    return position_ ? position_->string() : std::nullopt;
}

std::optional<bool> PlankDockPreferences::hides() const {
    openDock();
    if (!hideMode_) {
        return std::nullopt;
    }
    return plankHides(hideMode_->string());
}

} // namespace quillmere::desktop
