/*
 * Finds the desktop panels this user runs and keeps a list of where they sit, up to date without
 * being asked. Once a second scan() goes through the process folder; when the set of running
 * panels differs, read() collects their settings from files and GSettings keys. Each file and key
 * read() follows reports to one shared callback, which queues a single read() for a burst of
 * changes. read() replaces the list and calls onChange only when the result differs. Nothing is
 * locked: the timer and the queued read run on the main context taken at construction, so the
 * object belongs to the thread that runs it.
 */
#include "LinuxPanels.h"

#include "GSettingsKey.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <gio/gio.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere::desktop {

namespace {

namespace fs = std::filesystem;

// More than any panel's settings file; a larger one is read only this far.
constexpr std::streamsize maxFileSize = 1 << 20;

std::string fileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The buffer has a fixed size because files under /proc report a size of 0, so their length is
    // not known before reading.
    std::string text(static_cast<std::size_t>(maxFileSize), '\0');
    file.read(text.data(), maxFileSize);
    // Reaching the end early sets the stream's fail state, but gcount() still tells how much
    // arrived. A file that cannot be opened gives 0 and so an empty text.
    text.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return text;
}

bool isFile(const fs::path& path) {
    // With an error_code the check does not throw: a path that is missing or cannot be examined is
    // simply not a file.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

fs::path configHome() {
    const char* home = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty value is ignored and $HOME/.config is taken; without HOME that becomes
    // "/.config".
    if (home != nullptr && *home == '/') {
        return home;
    }
    const char* user = std::getenv("HOME");
    return fs::path(user != nullptr ? user : "/") / ".config";
}

// $XDG_CONFIG_DIRS, most important first.
std::vector<fs::path> configDirs() {
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::string_view list = dirs != nullptr && *dirs != '\0' ? dirs : "/etc/xdg";
    std::vector<fs::path> paths;
    while (!list.empty()) {
        const std::size_t end = list.find(':');
        // Entries that are not absolute are skipped: "/a::b:/c" gives "/a" and "/c".
        if (const std::string_view dir = list.substr(0, end); dir.starts_with('/')) {
            paths.emplace_back(dir);
        }
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    return paths;
}

// The first of the desktop's configuration folders that has relative, then fallback.
fs::path systemConfig(const fs::path& relative, const fs::path& fallback) {
    for (const fs::path& dir : configDirs()) {
        if (isFile(dir / relative)) {
            return dir / relative;
        }
    }
    return fallback;
}

// More layouts than anyone keeps; the rest of a larger folder is left out.
constexpr std::size_t maxLatteLayouts = 64;

// Latte's layout files in its folder, by name.
std::vector<fs::path> latteLayoutFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // A folder that cannot be opened gives an empty list; an error on the way ends the loop and
    // keeps the files found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(".layout.latte") && isFile(it->path())) {
            files.push_back(it->path());
        }
    }
    // Folders are listed in no particular order. Sorting before the cut keeps the same files each
    // time, and keeps read() from taking a mere reordering for a change.
    std::ranges::sort(files);
    if (files.size() > maxLatteLayouts) {
        files.resize(maxLatteLayouts);
    }
    return files;
}

// Panel and toplevel ids go into settings paths: letters, digits, '-' and '_' only.
bool isSettingsId(std::string_view id) {
    // A '/' in an id would lead to a different settings path, and an empty one would put "//" into
    // MATE's, which GSettings does not accept.
    return !id.empty() && id.size() <= 128 && std::ranges::all_of(id, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

struct ObjectRelease {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// One file followed through its folder, so that a file saved by renaming
// another over it, or made later, is seen too; or a folder's files.
class FileWatch {
public:
    // onChange is kept as a bare pointer, so the function it points to has to outlive this watch
    // and stay at its address.
    FileWatch(const fs::path& path, std::function<void()>* onChange) {
        std::unique_ptr<GFile, ObjectRelease> file(g_file_new_for_path(path.c_str()));
        // A folder's monitor tells of the files in it.
        monitor_.reset(g_file_monitor(file.get(), G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr));
        // Without a monitor the path is just not followed; the destructor makes the same check.
        if (monitor_) {
            // Connected swapped, the handler gets onChange as its first argument and can leave out
            // the monitor and the event details.
            handler_ = g_signal_connect_swapped(
                monitor_.get(), "changed",
                G_CALLBACK(+[](std::function<void()>* changed) { (*changed)(); }), onChange);
        }
    }
    ~FileWatch() {
        if (monitor_) {
            // Once disconnected, no further event can reach onChange through this monitor, even if
            // GLib still holds a reference to it.
            g_signal_handler_disconnect(monitor_.get(), handler_);
            g_file_monitor_cancel(monitor_.get());
        }
    }
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

private:
    std::unique_ptr<GFileMonitor, ObjectRelease> monitor_;
    gulong handler_ = 0;
};

} // namespace

// Holds the state behind LinuxPanels. Data flows one way: processes to running in scan(), then
// running plus the settings to panels in read().
struct LinuxPanels::Impl {
    Impl(std::function<void()> changed, std::string onDisplay, std::string root)
        : onChange(std::move(changed)), display(std::move(onDisplay)),
          processRoot(std::move(root)) {
        // Null means that the thread uses the global default context. The reference keeps the
        // context alive until the destructor has looked up its sources there.
        GMainContext* context = g_main_context_get_thread_default();
        context_ = g_main_context_ref(context != nullptr ? context : g_main_context_default());
        // Set before the first read(), which hands it to the keys and its address to the file
        // watches.
        settingsChanged = [this] { scheduleRead(); };
        // scan() has to come first: read() looks only at the panels in running.
        scan();
        // What is found at first is the start, not a change.
        read(false);
        GSource* timer = g_timeout_source_new_seconds(1);
        g_source_set_callback(
            timer,
            +[](gpointer data) -> gboolean {
                auto* impl = static_cast<Impl*>(data);
                // Only a change in which panels run leads to a read here; changed settings come in
                // through settingsChanged.
                if (impl->scan()) {
                    impl->read();
                }
                return G_SOURCE_CONTINUE;
            },
            this, nullptr);
        scanTimer = g_source_attach(timer, context_);
        // The context holds its own reference since the attach, so this one can go.
        g_source_unref(timer);
    }

    ~Impl() {
        // Both callbacks hold a bare this, so their sources have to be gone before the members
        // are. An id of 0 means that nothing is attached.
        for (const guint id : {scanTimer, pendingRead}) {
            if (id != 0) {
                // Looked up in context_ because g_source_remove() searches only the global default
                // context, which may be another one.
                if (GSource* source = g_main_context_find_source_by_id(context_, id)) {
                    g_source_destroy(source);
                }
            }
        }
        g_main_context_unref(context_);
    }

    // Looks at the user's processes again; true when the panels that run changed.
    bool scan() {
        // If the folder cannot be opened this stays empty, so every process is forgotten below and
        // no panel counts as running.
        std::set<long> present;
        if (DIR* dir = opendir(processRoot.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                char* end = nullptr;
                const long pid = std::strtol(entry->d_name, &end, 10);
                // Only names that are a positive number throughout are processes: "1234" is taken,
                // "self" and "12a" are not.
                if (pid <= 0 || *end != '\0') {
                    continue;
                }
                present.insert(pid);
                // Each process is inspected once. An empty result is kept too, so that the many
                // processes that are no panels are not read again every second.
                if (!processes.contains(pid)) {
                    processes.emplace(pid, inspect(entry->d_name));
                }
            }
            closedir(dir);
        }
        // Forgetting a process that has gone lets a later one with the same number be inspected
        // afresh.
        std::erase_if(processes, [&](const auto& process) { return !present.contains(process.first); });
        std::vector<RunningPanel> now;
        for (const auto& [pid, panel] : processes) {
            // Several processes with equal settings count as one panel, whose placements would
            // otherwise be listed twice.
            if (panel && std::ranges::find(now, *panel) == now.end()) {
                now.push_back(*panel);
            }
        }
        // The map yields panels by process number. Sorting by kind and argument keeps a panel
        // restarted under a higher number from looking like a change.
        std::ranges::sort(now, [](const RunningPanel& a, const RunningPanel& b) {
            return a.kind != b.kind ? a.kind < b.kind : a.configArgument < b.configArgument;
        });
        if (now == running) {
            return false;
        }
        running = std::move(now);
        return true;
    }

    // The panel a process of this user on this display is, if any, with
    // where it keeps its settings. Its name is read first, so that only
    // panels have their arguments and environment read.
    std::optional<RunningPanel> inspect(const std::string& pid) const {
        const fs::path dir = fs::path(processRoot) / pid;
        struct stat status {};
        // stat() also fails when the process ended after the folder was listed. A folder in /proc
        // belongs to the user the process runs as.
        if (stat(dir.c_str(), &status) != 0 || status.st_uid != getuid()) {
            return std::nullopt;
        }
        std::string name = fileText(dir / "comm");
        // The kernel ends the name with a newline, which would keep it from matching.
        if (!name.empty() && name.back() == '\n') {
            name.pop_back();
        }
        // Without arguments this only asks whether the name is a panel's.
        if (!runningPanel(name, {})) {
            return std::nullopt;
        }
        std::vector<std::string> arguments;
        const std::string line = fileText(dir / "cmdline");
        for (std::size_t start = 0; start < line.size();) {
            // Each argument ends with a NUL, so "a\0\0b\0" gives "a", "" and "b". The minimum
            // covers a last argument without one, where find() returns npos.
            const std::size_t end = std::min(line.find('\0', start), line.size());
            arguments.push_back(line.substr(start, end - start));
            start = end + 1;
        }
        auto panel = runningPanel(name, arguments);
        const std::string environment = fileText(dir / "environ");
        // An empty display takes panels of every display. Otherwise a process without DISPLAY is
        // compared as if it were empty.
        if (!display.empty() &&
            !isSameDisplay(environmentValue(environment, "DISPLAY").value_or(""), display)) {
            // Another X server's panel: its edges are not this one's.
            return std::nullopt;
        }
        // The panel's own environment comes first, since it may have been started with other
        // folders than this program.
        panel->configHome = configHomeOf(environment).value_or(configHome().string());
        if (panel->kind == DockKind::cairoDock) {
            const auto home = environmentValue(environment, "HOME");
            // With HOME=/home/u, "~/d" becomes "/home/u/d". This has to precede the test for
            // relative paths below, which would put "~/d" under the working directory.
            if (home && home->starts_with('/') && panel->configArgument.starts_with('~')) {
                // As the dock expands it: "~" and "~/x" alike.
                panel->configArgument = *home + panel->configArgument.substr(1);
            } else if (home && home->starts_with('/') && panel->configArgument.empty() &&
                       !isDirectory(fs::path(panel->configHome) / "cairo-dock")) {
                // Before 3.5 its folder is in $HOME/.config whatever
                // $XDG_CONFIG_HOME says; from 3.5 it follows $XDG_CONFIG_HOME
                // and makes the folder there as it starts.
                panel->configHome = *home + "/.config";
            }
        }
        if (!panel->configArgument.empty() && panel->configArgument.front() != '/') {
            // A path given relative to where the panel was started.
            std::error_code error;
            const fs::path cwd = fs::read_symlink(dir / "cwd", error);
            // A panel started in /home/u with "my/rc" gets "/home/u/my/rc". If the link cannot be
            // read the argument is emptied, and read() then uses the default place.
            panel->configArgument = error ? std::string() : (cwd / panel->configArgument).string();
        }
        return panel;
    }

    bool runs(DockKind kind) const {
        return std::ranges::any_of(running, [&](const RunningPanel& p) { return p.kind == kind; });
    }

    // Changes come in bursts (a file saved, several keys written): read once after them.
    void scheduleRead() {
        // A read is already queued and will see this change too: three keys written in a row cause
        // one read.
        if (pendingRead != 0) {
            return;
        }
        // An idle source has a lower priority than GLib's default, so events already waiting at
        // that priority are handled before the read. It also means that read() does not replace a
        // key or watch from within that one's own callback.
        GSource* idle = g_idle_source_new();
        g_source_set_callback(
            idle,
            +[](gpointer data) -> gboolean {
                auto* impl = static_cast<Impl*>(data);
                // Cleared before reading, so that a change reported during read() or onChange
                // queues another one. The id is also void once this source is removed.
                impl->pendingRead = 0;
                impl->read();
                return G_SOURCE_REMOVE;
            },
            this, nullptr);
        pendingRead = g_source_attach(idle, context_);
        g_source_unref(idle);
    }

    // Opens a key that reports its changes to settingsChanged, as the file watches do.
    std::unique_ptr<GSettingsKey> key(const char* schema, const std::string& path, const char* name) {
        return GSettingsKey::open(schema, path, name, settingsChanged);
    }

    // Reads every running panel's settings, follows what they came from and
    // forgets the rest; tells when the panels changed.
    void read(bool notify = true) {
        std::vector<Panel> next;
        // The paths this read uses; at the end, watches on other paths are dropped.
        std::set<fs::path> followed;
        const auto watch = [&](const fs::path& path) {
            followed.insert(path);
            // A watch that exists is kept, so following the same path again costs nothing and
            // loses no events.
            if (!files.contains(path)) {
                files.emplace(path, std::make_unique<FileWatch>(path, &settingsChanged));
            }
        };
        const auto follow = [&](const fs::path& path) {
            // Watching starts before reading, so a change made in between is reported rather than
            // missed. A file that does not exist gives an empty text and is noticed when it
            // appears.
            watch(path);
            return fileText(path);
        };
        const auto add = [&](DockKind kind, const auto& placements) {
            for (const PanelPlacement& placement : placements) {
                next.push_back({kind, placement});
            }
        };
        const auto addOne = [&](DockKind kind, const std::optional<PanelPlacement>& placement) {
            if (placement) {
                next.push_back({kind, *placement});
            }
        };
        // The panels with GSettings keys come first, then the others in the order of running. This
        // fixed order is what lets the comparison at the end tell a real change.
        readCinnamon(add);
        readList(mateList, mate, addOne);
        readList(budgieList, budgie, addOne);
        for (const RunningPanel& panel : running) {
            const fs::path home = panel.configHome;
            if (panel.kind == DockKind::latteDock) {
                const std::string settings = follow(home / "lattedockrc");
                if (latteRunsManyLayouts(settings)) {
                    // Every layout given activities runs; the folder tells of new ones.
                    watch(home / "latte");
                    for (const fs::path& file : latteLayoutFiles(home / "latte")) {
                        const std::string layout = follow(file);
                        // A layout without activities adds no panels but is followed all the same,
                        // so giving it one later is noticed.
                        if (latteLayoutHasActivities(layout)) {
                            add(DockKind::latteDock, lattePanels(layout, settings));
                        }
                    }
                } else if (const auto layout = latteLayoutName(settings)) {
                    add(DockKind::latteDock,
                        lattePanels(follow(home / "latte" / (*layout + ".layout.latte")),
                                    settings));
                }
            } else if (panel.kind == DockKind::lxqtPanel) {
                // A file named on the command line replaces the user's usual one.
                const fs::path user = panel.configArgument.empty()
                                          ? home / "lxqt" / "panel.conf"
                                          : fs::path(panel.configArgument);
                const fs::path defaults =
                    systemConfig("lxqt/panel.conf", "/usr/share/lxqt/panel.conf");
                add(DockKind::lxqtPanel, lxqtPanels(follow(user), fileText(defaults)));
            } else if (panel.kind == DockKind::tint2) {
                fs::path file = panel.configArgument;
                if (file.empty()) {
                    // tint2 takes the desktop's file until the user has one.
                    file = home / "tint2" / "tint2rc";
                    if (!isFile(file)) {
                        // The missing file is followed as well, so that once the user has one the
                        // next read takes it instead of the system's.
                        watch(file);
                        file = systemConfig("tint2/tint2rc", "/etc/xdg/tint2/tint2rc");
                    }
                }
                const std::string text = follow(file);
                // An empty file and a missing one give the same text, but only a file that exists
                // stands for a panel.
                if (isFile(file)) {
                    addOne(DockKind::tint2, tint2Panel(text));
                }
            } else if (panel.kind == DockKind::cairoDock) {
                const fs::path dir = panel.configArgument.empty() ? home / "cairo-dock"
                                                                  : fs::path(panel.configArgument);
                addOne(DockKind::cairoDock,
                       cairoDockPanel(follow(dir / "current_theme" / "cairo-dock.conf")));
            }
        }
        // Has to wait until all panels are read, when followed is complete. Erasing an entry ends
        // its monitor.
        std::erase_if(files, [&](const auto& file) { return !followed.contains(file.first); });
        if (next != panels) {
            // Replaced before onChange is called, so that a listener asking for panels() gets the
            // new list.
            panels = std::move(next);
            if (notify) {
                onChange();
            }
        }
    }

    // Cinnamon's two lists are keys with fixed paths, opened when it starts to run and closed when
    // it has gone.
    template <typename Add> void readCinnamon(const Add& add) {
        if (!runs(DockKind::cinnamonPanel)) {
            cinnamonEnabled.reset();
            cinnamonAutohide.reset();
            return;
        }
        // Keys that are open are used again; if the first could not be opened, the next read tries
        // both once more.
        if (!cinnamonEnabled) {
            cinnamonEnabled = key("org.cinnamon", {}, "panels-enabled");
            cinnamonAutohide = key("org.cinnamon", {}, "panels-autohide");
        }
        const std::vector<std::string> none;
        // A key that is not open or has no value counts as an empty list.
        const auto enabled = cinnamonEnabled ? cinnamonEnabled->strings().value_or(none) : none;
        const auto autohide = cinnamonAutohide ? cinnamonAutohide->strings().value_or(none) : none;
        add(DockKind::cinnamonPanel, cinnamonPanels(enabled, autohide));
    }

    // The open keys of one listed panel. Without edge the panel is left out; the other two may be
    // null, and the placement functions then use a default.
    struct PanelKeys {
        std::unique_ptr<GSettingsKey> edge;
        std::unique_ptr<GSettingsKey> monitor;
        std::unique_ptr<GSettingsKey> hiding;
    };

    // A panel that keeps a list of its toplevels' ids, and each one's keys at a path of its own.
    struct PanelList {
        // Describes one desktop to readList(), which is the same for MATE and Budgie: where the
        // ids are, how an id becomes a path, and how the keys become a placement.
        DockKind kind;
        const char* listSchema;
        const char* listKey;
        const char* schema;
        const char* pathPrefix;
        const char* pathSuffix;
        std::array<const char*, 3> keys; // the edge, the monitor (if any), the hiding
        // Called only when edge is open, so it may use that key without a check.
        std::optional<PanelPlacement> (*placement)(const PanelKeys&);
    };

    // What readList() keeps between reads. The map only finds keys by id; the order of the panels
    // comes from ids.
    struct ListedPanels {
        std::unique_ptr<GSettingsKey> ids;
        std::map<std::string, PanelKeys> panels;
    };

    static constexpr PanelList mateList{
        DockKind::matePanel,
        "org.mate.panel",
        "toplevel-id-list",
        "org.mate.panel.toplevel",
        "/org/mate/panel/toplevels/",
        "/",
        {"orientation", "monitor", "auto-hide"},
        [](const PanelKeys& keys) {
            // Missing values count as monitor 0 and as not hiding.
            return matePanel(keys.edge->string().value_or(""),
                             keys.monitor ? keys.monitor->integer().value_or(0) : 0,
                             keys.hiding && keys.hiding->boolean().value_or(false));
        }};
    // The braces around an id belong to the path and not to the id: "ab-1" gives
    // "/com/solus-project/budgie-panel/panels/{ab-1}/".
    static constexpr PanelList budgieList{
        DockKind::budgiePanel,
        "com.solus-project.budgie-panel",
        "panels",
        "com.solus-project.budgie-panel.panel",
        "/com/solus-project/budgie-panel/panels/{",
        "}/",
        {"location", nullptr, "autohide"},
        [](const PanelKeys& keys) {
            // Budgie's hiding setting is a word rather than a boolean, with "none" standing in
            // when it cannot be read.
            return budgiePanel(keys.edge->string().value_or(""),
                               keys.hiding ? keys.hiding->string().value_or("none") : "none");
        }};

    // The list's panels in its order, their keys opened as ids come and closed as they go.
    template <typename Add> void readList(const PanelList& list, ListedPanels& listed, const Add& add) {
        // Once the panel has gone its keys are closed; they are opened afresh when it runs again.
        if (!runs(list.kind)) {
            listed.ids.reset();
            listed.panels.clear();
            return;
        }
        if (!listed.ids) {
            listed.ids = key(list.listSchema, {}, list.listKey);
        }
        const auto ids = listed.ids ? listed.ids->strings().value_or(std::vector<std::string>{})
                                    : std::vector<std::string>{};
        // Keys of ids no longer listed are closed, which also ends the reports of their changes.
        std::erase_if(listed.panels, [&](const auto& entry) {
            return std::ranges::find(ids, entry.first) == ids.end();
        });
        for (const std::string& id : ids) {
            if (!isSettingsId(id)) {
                continue;
            }
            auto found = listed.panels.find(id);
            if (found == listed.panels.end()) {
                // MATE's id "top" gives "/org/mate/panel/toplevels/top/".
                const std::string path = list.pathPrefix + id + list.pathSuffix;
                const auto open = [&](const char* name) {
                    return name != nullptr ? key(list.schema, path, name) : nullptr;
                };
                // Only a new id opens keys. Those of a known one stay open and go on reporting
                // changes between reads.
                found = listed.panels
                            .emplace(id, PanelKeys{open(list.keys[0]), open(list.keys[1]),
                                                   open(list.keys[2])})
                            .first;
            }
            if (found->second.edge) {
                add(list.kind, list.placement(found->second));
            }
        }
    }

    std::function<void()> onChange;
    std::string display;
    std::string processRoot;
    GMainContext* context_ = nullptr;
    // What every key and file watch calls; its address is theirs to keep.
    std::function<void()> settingsChanged;
    guint scanTimer = 0;
    guint pendingRead = 0;
    // By process number; an empty value marks a process that was inspected and is not a panel to
    // follow.
    std::map<long, std::optional<RunningPanel>> processes;
    // Sorted and without duplicates, so that scan() can compare it as a whole.
    std::vector<RunningPanel> running;
    std::unique_ptr<GSettingsKey> cinnamonEnabled;
    std::unique_ptr<GSettingsKey> cinnamonAutohide;
    ListedPanels mate;
    ListedPanels budgie;
    // Declared after settingsChanged, and so destroyed before it: each watch points at that
    // function.
    std::map<fs::path, std::unique_ptr<FileWatch>> files;
    std::vector<Panel> panels;
};

// The first scan and read happen in here, so panels() is filled on return and onChange has not
// been called.
LinuxPanels::LinuxPanels(std::function<void()> onChange, std::string display,
                         std::string processRoot)
    : impl_(std::make_unique<Impl>(std::move(onChange), std::move(display),
                                   std::move(processRoot))) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
LinuxPanels::~LinuxPanels() = default;

const std::vector<LinuxPanels::Panel>& LinuxPanels::panels() const {
    // The reference stays valid, but the next read that finds a change replaces the elements, so
    // don't hold on to iterators or elements while the main context runs.
    return impl_->panels;
}

} // namespace quillmere::desktop
