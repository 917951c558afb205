/*
 * Reads Plasma's panels from the two files plasmashell keeps and follows their changes. The
 * constructor watches the configuration folder and reads once; after that, events naming either
 * file lead to a new read, and subscribers are told only when the resulting placements differ.
 * placements() hands out the list from the last read without touching the disk.
 */
#include "PlasmaPanels.h"

#include "IniText.h"
#include "PanelPlacement.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <gio/gio.h>
#include <optional>

namespace quillmere::desktop {
namespace {

constexpr const char* appletsFile = "plasma-org.kde.plasma.desktop-appletsrc";
constexpr const char* shellFile = "plasmashellrc";
// Past this a file is not one plasmashell wrote: read no further.
constexpr std::size_t mostBytes = 4 << 20;

// The whole text must be a number that fits an int: "12" gives 12, while "12a", "+5", an empty
// text or an overflowing one gives nothing.
std::optional<int> number(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

// A file that cannot be opened reads as empty text, since gcount() is then 0. The caller sees no
// difference between a missing file and an empty one.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string text(mostBytes, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// A relative $XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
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
    const IniText applets(appletsrc);
    const IniText views(plasmashellrc);
    std::vector<PlasmaPanel> panels;
    for (const std::string& id : applets.childGroups("Containments")) {
        const std::string group = "Containments/" + id;
        const auto containment = number(id);
        const auto edge = plasmaLocation(applets.value(group, "location"));
        const auto screen = number(applets.value(group, "lastScreen"));
        // Containments also holds groups that are not panels, which the plugin check skips. A
        // negative lastScreen names no display, so that panel is left out too.
        if (applets.value(group, "plugin") != "org.kde.panel" || !containment || !edge || !screen ||
            *screen < 0) {
            continue;
        }
        // A missing or unreadable mode compares unequal to both numbers, so such a panel counts as
        // one that stays visible.
        const auto mode = number(views.value("PlasmaViews/Panel " + id, "panelVisibility"));
        panels.push_back({*containment, *screen, *edge, mode == 1 || mode == 2});
    }
    // Sorted by number so that the groups' order in the file does not matter: otherwise a mere
    // reordering would look like a change when the placements are compared.
    std::ranges::sort(panels, {}, &PlasmaPanel::containment);
    return panels;
}

std::vector<platform::DockPlacement> plasmaPlacements(const std::vector<PlasmaPanel>& panels) {
    std::vector<platform::DockPlacement> placements;
    for (const PlasmaPanel& panel : panels) {
        // The output name stays blank, so the display is given by its monitor index alone.
        placements.push_back(
            {{.output = {}, .monitor = panel.screen}, panel.edge, panel.hides, "Plasma"});
    }
    return placements;
}

// Compares whole entries of the colon-separated list. In "ubuntu:KDE" the first piece ends at 6,
// the next starts at 7 and matches; "KDE5" would not. The last piece has no colon after it, so its
// end is capped at the list's size, and the next start lies past it and ends the loop.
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

// Kept on the heap because its address is handed to the monitor's signal handler and must not
// change.
struct PlasmaPanels::Impl {
    std::string dir;
    std::vector<platform::DockPlacement> placements;
    platform::Subscribers subscribers;
    std::vector<GFileMonitor*> monitors;

    void read() {
        placements = plasmaPlacements(
            parsePlasmaPanels(readFile(dir + "/" + appletsFile), readFile(dir + "/" + shellFile)));
    }

    // Plain "changed" events are passed over, as they can arrive while a file is still being
    // written.
    static void changed(GFileMonitor*, GFile*, GFile*, GFileMonitorEvent event, gpointer data) {
        // A save is a new file put in place: read once it is whole.
        if (event != G_FILE_MONITOR_EVENT_CHANGES_DONE_HINT &&
            event != G_FILE_MONITOR_EVENT_CREATED && event != G_FILE_MONITOR_EVENT_DELETED &&
            event != G_FILE_MONITOR_EVENT_MOVED_IN && event != G_FILE_MONITOR_EVENT_RENAMED) {
            return;
        }
        auto* self = static_cast<Impl*>(data);
        // Both files hold more than panel places, so many saves change nothing here. A deleted
        // file reads as empty: without the applets file no panel is left, and without the shell
        // file none hides.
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
    // The watch is set up before the first read, so a save between the two still brings an event.
    // Without a monitor the list stays as first read.
    if (GFileMonitor* monitor =
            g_file_monitor_directory(folder, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr)) {
        // For a rename within the folder, file is the old name and other the new one. When a
        // temporary file is renamed onto one of ours, only the second name matches, so both are
        // checked.
        g_signal_connect(monitor, "changed",
                         G_CALLBACK(+[](GFileMonitor* m, GFile* file, GFile* other,
                                        GFileMonitorEvent event, gpointer data) {
                             // Only the two files count, by either name of a move.
                             for (GFile* f : {file, other}) {
                                 // Events that are not moves usually carry no second file.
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
        // Keeps the reference the call returned; the destructor gives it back.
        impl_->monitors.push_back(monitor);
    }
    g_object_unref(folder);
    impl_->read();
}

PlasmaPanels::~PlasmaPanels() {
    for (GFileMonitor* monitor : impl_->monitors) {
        // The handler goes first, so no event can reach impl_ once it is being freed.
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
