#include "DisplaysCommand.h"

#include "engine/DockMouseGuard.h"
#include "engine/DockUtils.h"
#include "engine/QuillmerePreferences.h"
#include "engine/QuillmereText.h"
#include "platform/gnome/ExtensionState.h"
#include "platform/linux/SessionBus.h"
#include "platform/linux/SessionChooser.h"
#include "state/QuillmereConfiguration.h"

#include <QCoreApplication>
#include <array>
#include <charconv>
#include <sstream>
#include <string>
#include <vector>

namespace quillmere::diag {
namespace {

// The status that the help text gives for a session that cannot be read.
constexpr int exitNoDisplay = 1;

// The services a display listing touches besides the session's: none of them
// does anything, and names come out in English.
class IdleQueue final : public platform::MainQueue {
public:
    // Dropped, not deferred: the task is destroyed without having run, so nothing in this command
    // may wait for the effect of one.
    void submit(platform::Task) override {}
    void submitAfter(double, platform::Task) override {}
    // Callers get null in place of a timer, so code reached from this command has to cope with
    // having none.
    std::unique_ptr<platform::RepeatingTimer> startRepeating(double, platform::Task) override {
        return nullptr;
    }
    // The clock stands still: the time between any two calls is 0.
    double now() const override { return 0; }
};

class EnglishSettings final : public platform::SettingsStore {
public:
    // Only the language key has a value. Every other key reads as unset, so the user's saved
    // settings have no influence on the listing, and since writes are dropped a later read gives
    // the same answer.
    std::optional<std::string> readString(const std::string& key) const override {
        return key == QuillmerePreferences::appLanguageKey ? std::optional<std::string>("english")
                                                           : std::nullopt;
    }
    std::optional<bool> readBool(const std::string&) const override { return std::nullopt; }
    void writeString(const std::string&, const std::string&) override {}
    void writeBool(const std::string&, bool) override {}
    void remove(const std::string&) override {}
};

class EnglishLanguages final : public platform::LanguageSource {
public:
    std::vector<std::string> preferredLanguages() const override { return {"en"}; }
    std::string currentLocaleIdentifier() const override { return "en"; }
};

class NoOpener final : public platform::Opener {
public:
    bool openUrl(const std::string&) override { return false; }
    bool openFile(const std::string&) override { return false; }
    void openSettings(platform::SettingsPlace) override {}
};

// These words are output that scripts read, in dockPosition and dockEdges, as well as text for the
// table. The switch has no default, so a compiler can warn when a new position is not handled;
// such a value would come out as "unrecognized".
const char* positionName(DockPosition position) {
    switch (position) {
    case DockPosition::top:
        return "top";
    case DockPosition::bottom:
        return "bottom";
    case DockPosition::left:
        return "left";
    case DockPosition::right:
        return "right";
    case DockPosition::unrecognized:
        break;
    }
    return "unrecognized";
}

std::string number(double value) {
    std::array<char, 32> text{};
    // Without a precision to_chars gives the shortest text that reads back as the same double, and
    // it ignores the locale, so no decimal comma can split a JSON array: 1920.0 becomes "1920" and
    // 0.5 stays "0.5". That shortest form fits in 32 characters, which is why the error code is
    // not looked at.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}

// The order is x, y, width, height, so a full HD display at the origin gives [0,0,1920,1080];
// readableRect writes the same one as "0,0 1920x1080".
std::string jsonRect(const Rect& r) {
    return "[" + number(r.x) + "," + number(r.y) + "," + number(r.width) + "," + number(r.height) +
           "]";
}

std::string readableRect(const Rect& r) {
    return number(r.x) + "," + number(r.y) + " " + number(r.width) + "x" + number(r.height);
}

// What the dock's edge means for the zones, after its name: only a whole
// desktop's one dock is held back at the top.
const char* positionNote(DockPosition position, bool perDisplay) {
    // With a dock placed per display the note is dropped for each known edge, the top included. An
    // unrecognized position goes on to the switch and keeps its note in both cases.
    if (perDisplay && position != DockPosition::unrecognized) {
        return "";
    }
    switch (position) {
    case DockPosition::top:
        return " (a dock at the top gets no trigger zones)";
    case DockPosition::unrecognized:
        return " (no trigger zones)";
    case DockPosition::bottom:
    case DockPosition::left:
    case DockPosition::right:
        break;
    }
    return "";
}

// Which kind of session this is and what serves it.
struct SessionReport {
    std::string session;
    std::string backend;
    // Filled in whether or not the session is trusted; table prints it only when it is not, and
    // json leaves it out.
    std::string untrustedReason;
    // Set only for the gnome backend. Unset means that neither renderer mentions an extension at
    // all.
    std::optional<std::string> extensionState;
    // Unset while extensionState is set means an extension that does not answer: null in the JSON,
    // words in the table.
    std::optional<std::string> extensionVersion;
};

// What Quillmere sees of the dock: the one found, and on each display.
struct DockReport {
    // Also holds bottom when no dock was found; an unset name tells that assumption from a dock
    // really found at the bottom.
    DockPosition position = DockPosition::bottom;
    std::optional<std::string> name;
    bool perDisplay = false;
    // Readers check an index against this list alone and then use it on outputs too, so outputs
    // must never be the shorter one.
    std::vector<DockUtils::DisplayDock> onDisplay; // as displays
    std::vector<std::string> outputs;              // as displays
};

std::string jsonList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (const std::string& text : texts) {
        // A length of 1 means that only the opening bracket is there, so the first text gets no
        // comma. An empty input gives "[]".
        list += (list.size() == 1 ? "" : ",") + QuillmereText::jsonString(text);
    }
    return list + "]";
}

std::vector<std::string> edgeNames(const std::vector<DockPosition>& edges) {
    std::vector<std::string> names;
    for (const DockPosition edge : edges) {
        names.emplace_back(positionName(edge));
    }
    return names;
}

// "left (MATE panel)", "none: always shown (Plank)", "bottom (no dock or panel found there)"
std::string readableDock(const DockUtils::DisplayDock& dock) {
    std::string sources;
    for (const std::string& source : dock.sources) {
        sources += (sources.empty() ? "" : ", ") + source;
    }
    std::string edges;
    for (const DockPosition edge : dock.edges) {
        edges += (edges.empty() ? "" : ", ") + std::string(positionName(edge));
    }
    // Tested before the edges, so a dock that is always shown hides any edges listed for it here;
    // the JSON gives both the edges and the flag.
    if (dock.isAlwaysShown) {
        return "none: always shown, no zone needed (" + sources + ")";
    }
    if (edges.empty()) {
        return "none (" + sources + ")";
    }
    // An edge without a source is one that no dock or panel accounts for, and the text says so
    // instead of leaving the brackets empty.
    return edges + " (" + (sources.empty() ? "no dock or panel found there" : sources) + ")";
}

// Writes one object on one line, ended by a newline. Texts from outside go through jsonString for
// quoting and escaping; the dock position gets its quotes by hand, as positionName returns only
// fixed plain words.
std::string json(const SessionReport& report, bool trusted, const DockReport& dock,
                 const std::vector<DisplaySnapshot>& displays) {
    std::ostringstream out;
    out << "{\"quillmereVersion\":"
        << QuillmereText::jsonString(std::string(QuillmereConfiguration::version))
        << ",\"session\":" << QuillmereText::jsonString(report.session)
        << ",\"backend\":" << QuillmereText::jsonString(report.backend);
    // The key is missing altogether for other backends, which a reader can tell from an extension
    // whose version is null.
    if (report.extensionState) {
        out << ",\"extension\":{\"state\":" << QuillmereText::jsonString(*report.extensionState)
            << ",\"version\":"
            << (report.extensionVersion ? QuillmereText::jsonString(*report.extensionVersion)
                                        : "null")
            << "}";
    }
    out << ",\"trusted\":" << (trusted ? "true" : "false") << ",\"dockPosition\":\""
        << positionName(dock.position)
        << "\",\"dock\":" << (dock.name ? QuillmereText::jsonString(*dock.name) : "null")
        << ",\"displays\":[";
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const DisplaySnapshot& d = displays[i];
        out << (i == 0 ? "" : ",") << "{\"id\":" << QuillmereText::jsonString(d.id)
            << ",\"matchingIdentifiers\":[";
        bool first = true;
        for (const std::string& identifier : d.matchingIdentifiers) {
            out << (first ? "" : ",") << QuillmereText::jsonString(identifier);
            first = false;
        }
        out << "],\"name\":" << QuillmereText::jsonString(d.name)
            << ",\"frame\":" << jsonRect(d.frame) << ",\"cgFrame\":" << jsonRect(d.cgFrame)
            << ",\"isMain\":" << (d.isMain ? "true" : "false")
            << ",\"isBuiltIn\":" << (d.isBuiltIn ? "true" : "false");
        // When the display and screen counts differed, these four keys are missing for the
        // display. That is not the same as "output":null, which stands for a screen whose output
        // name is empty.
        if (i < dock.onDisplay.size()) {
            const DockUtils::DisplayDock& here = dock.onDisplay[i];
            out << ",\"output\":"
                << (dock.outputs[i].empty() ? "null" : QuillmereText::jsonString(dock.outputs[i]))
                << ",\"dockEdges\":" << jsonList(edgeNames(here.edges))
                << ",\"dockSources\":" << jsonList(here.sources)
                << ",\"alwaysShown\":" << (here.isAlwaysShown ? "true" : "false");
        }
        out << "}";
    }
    out << "]}\n";
    return out.str();
}

std::string table(const SessionReport& report, bool trusted, const DockReport& dock,
                  const std::vector<DisplaySnapshot>& displays) {
    std::ostringstream out;
    out << "quillmere version: " << QuillmereConfiguration::version << '\n'
        << "session: " << report.session << '\n'
        << "backend: " << report.backend << '\n';
    // The version shown is the one the extension answers with, so a state without a version reads
    // as "does not answer".
    if (report.extensionState) {
        out << "extension: " << *report.extensionState
            << (report.extensionVersion ? ", answers as version " + *report.extensionVersion
                                        : std::string(", does not answer"))
            << '\n';
    }
    out << "trusted: " << (trusted ? "yes" : "no (" + report.untrustedReason + ")") << '\n'
        << "dock: "
        << (dock.name ? *dock.name : std::string("none found (the bottom edge is assumed)")) << '\n'
        << "dock position: " << positionName(dock.position)
        << positionNote(dock.position, dock.perDisplay) << '\n';
    if (displays.empty()) {
        out << "no displays\n";
    }
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const DisplaySnapshot& d = displays[i];
        // Displays are numbered from 1 for people; the JSON array leaves the position to its
        // reader.
        out << "display " << i + 1 << ": " << d.name << (d.isMain ? " (main)" : "")
            << (d.isBuiltIn ? " (built-in)" : "") << '\n'
            << "  id:           " << d.id << '\n';
        for (const std::string& identifier : d.matchingIdentifiers) {
            // The identifiers may include the id itself, which the line above has already shown.
            if (identifier != d.id) {
                out << "  also matches: " << identifier << '\n';
            }
        }
        out << "  frame:        " << readableRect(d.frame) << " (desktop space)\n"
            << "  global frame: " << readableRect(d.cgFrame) << '\n';
        if (i < dock.onDisplay.size()) {
            if (!dock.outputs[i].empty()) {
                out << "  output:       " << dock.outputs[i] << '\n';
            }
            out << "  dock edge:    " << readableDock(dock.onDisplay[i]) << '\n';
        }
    }
    return out.str();
}

} // namespace

int runDisplaysCommand(std::span<const std::string_view> args, std::ostream& out,
                       std::ostream& err) {
    // Only a lone "--json" selects JSON. No arguments mean the table, and anything else, even
    // "--json" given twice, is a usage error reported before a session is opened.
    const bool asJson = args.size() == 1 && args[0] == "--json";
    if (!args.empty() && !asJson) {
        err << "quillmere-diag: usage: quillmere-diag " << displaysCommand.usage << '\n';
        return exitUsage;
    }
    desktop::useOnlyTheSessionBus();
    // Qt's D-Bus and the X connection's notifier want an application object.
    int argc = 1;
    // QCoreApplication keeps using argc and argv for as long as it lives, so these locals are
    // declared before it and destroyed after it. The name is an array because argv needs writable
    // characters, and the null ends the list as it does for main.
    char name[] = "quillmere-diag";
    char* argv[] = {name, nullptr};
    const QCoreApplication application(argc, argv);
    IdleQueue queue;
    EnglishSettings settings;
    EnglishLanguages languages;
    NoOpener opener;
    const desktop::ChosenSession chosen = desktop::chooseSession(
        queue, {.executablePath = {}, .exitOnConnectionLoss = false, .standIn = false});
    if (!chosen.session) {
        // One line on err and nothing on out, as DiagCommand asks. A problem other than the two
        // named ones is reported as an X display that cannot be opened.
        err << (chosen.problem == desktop::SessionProblem::gnomeNotAnswering
                    ? "quillmere-diag: GNOME's display configuration does not answer\n"
                : chosen.problem == desktop::SessionProblem::kwinNotAnswering
                    ? "quillmere-diag: KWin does not answer on the session bus\n"
                    : "quillmere-diag: cannot open the X display\n");
        return exitNoDisplay;
    }
    platform::Session& session = *chosen.session;
    SessionReport report{desktop::sessionKindName(chosen.kind), session.name(), {}, {}, {}};
    // The backend's name decides here, not the kind of session, because the reason for missing
    // trust depends on what serves the session. The last branch takes every name other than
    // "gnome" and "kde".
    if (session.name() == "gnome") {
        const gnome::ExtensionState extension =
            gnome::readExtensionState(QDBusConnection::sessionBus());
        report.untrustedReason = "Quillmere's GNOME Shell extension does not answer";
        report.extensionState = extension.state.toStdString();
        if (extension.version) {
            report.extensionVersion = extension.version->toStdString();
        }
    } else if (session.name() == "kde") {
        report.untrustedReason =
            "Quillmere's KWin plugin is not loaded (package quillmere-kwin-plugin)";
    } else {
        // The problem is looked at again although a session did open: displays can then still be
        // listed, and the problem explains why the pointer cannot be held back.
        report.untrustedReason =
            chosen.problem == desktop::SessionProblem::plasma5Wayland
                ? "Plasma 5 on Wayland lets no program hold the pointer back; its X11 session can "
                  "be guarded"
            : chosen.problem == desktop::SessionProblem::otherWayland
                ? "a Wayland desktop other than GNOME or Plasma 6 lets no program hold the pointer "
                  "back"
                : "not an X11 session with XInput 2.3 and XFixes 5";
    }
    const platform::Platform platform{queue,          session.taps(),  session.displays(),
                                      session.dock(), session.trust(), opener,
                                      settings,       languages,       session.loginItem()};
    // The snapshots come from the guard's own function, so the listing shows the ids and names the
    // engine works with; the raw screens are read separately for their output names and the dock's
    // edges.
    const auto displays = DockMouseGuard::displays(platform);
    const auto screens = session.displays().screens();
    const auto found = session.dock().current();
    // No dock is not a failure: the report then carries the bottom edge, no name and perDisplay
    // false.
    DockReport dock{found ? found->edge : DockPosition::bottom,
                    found ? std::optional(found->name) : std::nullopt,
                    found && !found->placements.empty(),
                    {},
                    {}};
    // Both lists are read afresh: only a change between the two readings tells them apart.
    if (screens.size() == displays.size()) {
        // With 2 displays and 3 screens, say, both lists stay empty and the listing goes out
        // without dock details per display. Equal counts are taken to mean the same displays in
        // the same order.
        dock.onDisplay = DockUtils::dockOnEachDisplay(found, screens);
        for (const platform::ScreenDescription& screen : screens) {
            // Empty names are added too, since skipping one would shift every later output to the
            // wrong display.
            dock.outputs.push_back(screen.output);
        }
    }
    // Missing trust is part of the report and not an error: the status is still 0, so a script has
    // to read the "trusted" field.
    const bool trusted = session.trust().isProcessTrusted();
    out << (asJson ? json(report, trusted, dock, displays)
                   : table(report, trusted, dock, displays));
    return exitSuccess;
}

} // namespace quillmere::diag
