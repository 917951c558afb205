#include "PlasmaPanels.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <gio/gio.h>
#include <map>
#include <optional>

namespace quillmere::desktop {
namespace {

constexpr const char* appletsFile = "plasma-org.kde.plasma.desktop-appletsrc";
constexpr const char* shellFile = "plasmashellrc";
// Past this a file is not one plasmashell wrote: read no further.
constexpr std::size_t mostBytes = 4 << 20;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<int> number(std::string_view text) {
    text = trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A KConfig file's groups with only two-part names ([A][B]), each a map of
// its keys (without [$...] flags) to their raw values.
using Groups = std::map<std::pair<std::string, std::string>, std::map<std::string, std::string>>;

Groups readGroups(std::string_view text) {
    Groups groups;
    std::map<std::string, std::string>* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            current = nullptr;
            // [A][B] exactly: no deeper group, no flags.
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos || close + 1 >= line.size() ||
                line[close + 1] != '[' || line.back() != ']') {
                continue;
            }
            const std::string_view second = line.substr(close + 2, line.size() - close - 3);
            if (second.find_first_of("[]") != std::string_view::npos) {
                continue;
            }
            current = &groups[{std::string(line.substr(1, close - 1)), std::string(second)}];
            continue;
        }
        const std::size_t equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) {
            continue;
        }
        std::string_view key = trimmed(line.substr(0, equals));
        if (const std::size_t flags = key.find('['); flags != std::string_view::npos) {
            key = trimmed(key.substr(0, flags));
        }
        (*current)[std::string(key)] = std::string(trimmed(line.substr(equals + 1)));
    }
    return groups;
}

std::optional<DockPosition> edgeOf(int location) {
    switch (location) {
    case 3:
        return DockPosition::top;
    case 4:
        return DockPosition::bottom;
    case 5:
        return DockPosition::left;
    case 6:
        return DockPosition::right;
    default:
        return std::nullopt;
    }
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text(mostBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

std::string configDirectory() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return config;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.config";
}

} // namespace

std::vector<PlasmaPanel> parsePlasmaPanels(std::string_view appletsrc,
                                           std::string_view plasmashellrc) {
    const Groups applets = readGroups(appletsrc);
    const Groups views = readGroups(plasmashellrc);
    std::vector<PlasmaPanel> panels;
    for (const auto& [name, keys] : applets) {
        if (name.first != "Containments") {
            continue;
        }
        const auto plugin = keys.find("plugin");
        const auto location = keys.find("location");
        const auto screen = keys.find("lastScreen");
        const auto id = number(name.second);
        if (!id || plugin == keys.end() || plugin->second != "org.kde.panel" ||
            location == keys.end() || screen == keys.end()) {
            continue;
        }
        const auto where = number(location->second);
        const auto edge = where ? edgeOf(*where) : std::nullopt;
        const auto on = number(screen->second);
        if (!edge || !on || *on < 0) {
            continue;
        }
        PlasmaPanel panel{*id, *on, *edge, false};
        const auto view = views.find({"PlasmaViews", "Panel " + std::to_string(*id)});
        if (view != views.end()) {
            const auto visibility = view->second.find("panelVisibility");
            if (visibility != view->second.end()) {
                const auto mode = number(visibility->second);
                panel.hides = mode == 1 || mode == 2;
            }
        }
        panels.push_back(panel);
    }
    std::ranges::sort(panels, {}, &PlasmaPanel::containment);
    return panels;
}

std::vector<platform::DockPlacement> plasmaPlacements(const std::vector<PlasmaPanel>& panels) {
    std::vector<platform::DockPlacement> placements;
    for (const PlasmaPanel& panel : panels) {
        placements.push_back(
            {{.output = {}, .monitor = panel.screen}, panel.edge, panel.hides, "Plasma"});
    }
    return placements;
}

bool isPlasmaDesktop(std::string_view currentDesktop) {
    std::size_t start = 0;
    while (start <= currentDesktop.size()) {
        const std::size_t end = std::min(currentDesktop.find(':', start), currentDesktop.size());
        if (currentDesktop.substr(start, end - start) == "KDE") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

struct PlasmaPanels::Impl {
    std::string dir;
    std::vector<platform::DockPlacement> placements;
    platform::Subscribers subscribers;
    std::vector<GFileMonitor*> monitors;

    void read() {
        placements = plasmaPlacements(
            parsePlasmaPanels(readFile(dir + "/" + appletsFile), readFile(dir + "/" + shellFile)));
    }

    static void changed(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
        // A save is a new file put in place: read once it is whole.
        if (event != G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT &&
            event != G_FILE_MONITOR_EVENT_CREATED && event != G_FILE_MONITOR_EVENT_DELETED &&
            event != G_FILE_MONITOR_EVENT_MOVED_IN && event != G_FILE_MONITOR_EVENT_RENAMED) {
            return;
        }
        auto* self = static_cast<Impl*>(data);
        const auto before = self->placements;
        self->read();
        if (self->placements != before) {
            self->subscribers.notify();
        }
    }
};

PlasmaPanels::PlasmaPanels(std::string configDir) : impl_(std::make_unique<Impl>()) {
    impl_->dir = configDir.empty() ? configDirectory() : std::move(configDir);
    // The folder, not the files: plasmashell replaces a file by renaming a new one onto it.
    GFile* folder = g_file_new_for_path(impl_->dir.c_str());
    if (GFileMonitor* monitor =
            g_file_monitor_directory(folder, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr)) {
        g_signal_connect(monitor, "changed",
                         G_CALLBACK(+[](GFileMonitor* m, GFile* file, GFile* other,
                                        GFileMonitorEvent event, gpointer data) {
                             // Only the two files count, by either name of a move.
                             for (GFile* f : {file, other}) {
                                 if (f == nullptr) {
                                     continue;
                                 }
                                 char* base = g_file_get_basename(f);
                                 const bool ours = std::string_view(base) == appletsFile ||
                                                   std::string_view(base) == shellFile;
                                 g_free(base);
                                 if (ours) {
                                     Impl::changed(m, file, other, event, data);
                                     return;
                                 }
                             }
                         }),
                         impl_.get());
        impl_->monitors.push_back(monitor);
    }
    g_object_unref(folder);
    impl_->read();
}

PlasmaPanels::~PlasmaPanels() {
    for (GFileMonitor* monitor : impl_->monitors) {
        g_signal_handlers_disconnect_by_data(monitor, impl_.get());
        g_file_monitor_cancel(monitor);
        g_object_unref(monitor);
    }
}

std::vector<platform::DockPlacement> PlasmaPanels::placements() const {
    return impl_->placements;
}

std::unique_ptr<platform::Subscription> PlasmaPanels::subscribe(std::function<void()> onChange) {
    return impl_->subscribers.add(std::move(onChange));
}

} // namespace quillmere::desktop
