/*
 * Carries out the commands sent to the running instance and describes its state. run() hands a
 * RemoteCommand to pin(), unpin() or prevent(), which act on the shared model and then fire the
 * changed hook, or to report(), whose struct becomes JSON or one line of text. Commands that turn
 * a mode on end in afterTurningOn(), which takes a report to tell the caller when nothing is
 * guarded yet. The commands and the report both read pinIsOn() and failedWithPreventOn(), so they
 * agree on which switch is on.
 */
#include "QuillmereRemoteControl.h"

#include "GuardEventText.h"
#include "engine/QuillmereText.h"
#include "main_window/ContentViewText.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace quillmere {

namespace {

std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// The kinds that name no failure share "notRunning" after the switch. There is no default label,
// so a compiler that checks enum switches can point at a kind added later.
std::string failureName(GuardEventKind kind) {
    switch (kind) {
    case GuardEventKind::untrusted:
        return "untrusted";
    case GuardEventKind::tapFailed:
        return "tapFailed";
    case GuardEventKind::runawayStop:
        return "runawayStop";
    case GuardEventKind::started:
    case GuardEventKind::noZones:
    case GuardEventKind::targetMissing:
    case GuardEventKind::blocked:
        break;
    }
    return "notRunning";
}

std::string jsonBool(bool value) {
    return value ? "true" : "false";
}

} // namespace

QuillmereRemoteControl::QuillmereRemoteControl(QuillmereModel& model, platform::TrustGrant grant,
                                               Hooks hooks)
    : model_(model), grant_(grant), hooks_(std::move(hooks)) {}

// A failed guard still leaves its switch on. hidesDockOnAllDisplays() decides whose switch that
// is: false counts here, true counts in failedWithPreventOn(), so one failure never turns on both.
// A recorded failure counts only while the lock is enabled and the guard is not running.
bool QuillmereRemoteControl::pinIsOn() const {
    const bool failed = model_.guardFailure() && model_.isLockEnabled() && !model_.isGuardRunning();
    return model_.mode() == Mode::pin || model_.pinWait() != PinWait::none ||
           (failed && !model_.hidesDockOnAllDisplays());
}

bool QuillmereRemoteControl::failedWithPreventOn() const {
    return model_.guardFailure() && model_.isLockEnabled() && !model_.isGuardRunning() &&
           model_.hidesDockOnAllDisplays();
}

// Calling an empty std::function throws, so every hook is tested before use and may be left unset.
void QuillmereRemoteControl::changed() {
    if (hooks_.changed) {
        hooks_.changed();
    }
}

// Selects first, so that setMode() finds the new display already chosen. The id is not checked
// here: run() passes one that resolveDisplay() returned or that matches a listed display.
void QuillmereRemoteControl::pin(const std::string& id) {
    model_.selectDisplay(id);
    // The switch is turned on only where it is off: on, the selection alone moves the pin.
    if (!pinIsOn()) {
        model_.setMode(Mode::pin);
    }
    changed();
}

// The model offers a toggle, so it is called only while the switch is on; a second unpin leaves
// the model alone but still fires the hook.
void QuillmereRemoteControl::unpin() {
    if (pinIsOn()) {
        model_.toggleSelectedDisplayLock();
    }
    changed();
}

void QuillmereRemoteControl::prevent(RemoteCommand::Prevent how) {
    const bool on = model_.mode() == Mode::preventPopUp || failedWithPreventOn();
    switch (how) {
    case RemoteCommand::Prevent::on:
        // Tests the mode and not `on`: after a failure the switch can count as on while the mode
        // is something else, and setMode() is then called again.
        if (model_.mode() != Mode::preventPopUp) {
            model_.setMode(Mode::preventPopUp);
        }
        break;
    case RemoteCommand::Prevent::off:
        // Here a failed guard counts as on, so that off also clears a prevent switch whose guard
        // has stopped.
        if (on) {
            model_.toggleHideDockOnAllDisplays();
        }
        break;
    case RemoteCommand::Prevent::toggle:
        model_.toggleHideDockOnAllDisplays();
        break;
    }
    changed();
}

// Tries a number, then an identifier, then a name, then the selected display while it is away; the
// first match wins. With two displays "2" gives the second one's id and "3" gives "no display
// number 3 (there are 2)". A remembered name counts only when it is not empty, or an empty
// argument would match it.
QuillmereRemoteControl::Resolution
QuillmereRemoteControl::resolveDisplay(const std::string& given) const {
    const auto& displays = model_.displays();
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), number);
    // Only text that is digits to its end is a number. "2nd" stops early, "-1" does not parse as
    // unsigned and a value too large for size_t reports an error, so these go on to the
    // identifiers and names. A number out of range ends here, even if a display has that name.
    if (error == std::errc() && end == given.data() + given.size()) {
        if (number >= 1 && number <= displays.size()) {
            return {displays[number - 1].id, {}};
        }
        return {std::nullopt, "no display number " + given + " (there are " +
                                  std::to_string(displays.size()) + ")"};
    }
    for (const auto& display : displays) {
        if (display.matchingIdentifiers.contains(given)) {
            // Returns the display's own id, whichever of its identifiers was given.
            return {display.id, {}};
        }
    }
    // By name: exactly as shown, else ignoring the case of ASCII letters.
    for (const bool ignoringCase : {false, true}) {
        const auto same = [&](const std::string& name) {
            return ignoringCase ? QuillmereText::asciiLowercased(name) ==
                                      QuillmereText::asciiLowercased(given)
                                : name == given;
        };
        std::vector<const DisplaySnapshot*> named;
        for (const auto& display : displays) {
            if (same(display.name)) {
                named.push_back(&display);
            }
        }
        if (named.size() == 1) {
            return {named.front()->id, {}};
        }
        if (named.size() > 1) {
            return {std::nullopt, std::to_string(named.size()) + " displays are named " +
                                      quoted(given) + "; give its number or identifier"};
        }
    }
    // The pinned display while it is away: the pin waits for it, as the menu's does.
    if (const auto& selected = model_.selectedDisplayID();
        selected && !model_.selectedDisplay() &&
        (given == *selected ||
         (!model_.selectedDisplayName().empty() && given == model_.selectedDisplayName()))) {
        return {*selected, {}};
    }
    return {std::nullopt, "no display " + quoted(given) + "; 'quillmere --status' lists them"};
}

// Every failure to find a display returns before pin() is called, so the selection and the mode
// stay as they were. A display that was named and not found gives exitBadArgument; a pointer that
// cannot be placed gives exitCommandFailed.
RemoteReply QuillmereRemoteControl::run(const RemoteCommand& command) {
    switch (command.kind) {
    case RemoteCommand::Kind::reopen:
        if (hooks_.reopen) {
            hooks_.reopen();
        }
        return {};
    case RemoteCommand::Kind::pin: {
        std::optional<std::string> id;
        if (command.display) {
            Resolution resolution = resolveDisplay(*command.display);
            if (!resolution.id) {
                return {exitBadArgument, resolution.problem + "\n"};
            }
            id = std::move(resolution.id);
        } else {
            // The pointer's display as the model knows it: a fresh look first.
            model_.refreshDisplays();
            if (hooks_.displayUnderPointer) {
                id = hooks_.displayUnderPointer();
            }
            const auto& displays = model_.displays();
            // The hook's identifier must belong to a display the model lists; otherwise the pin
            // would go to one the model does not have. An unset hook leaves id empty and ends here
            // too.
            if (!id || std::none_of(displays.begin(), displays.end(), [&id](const auto& d) {
                    return d.matchingIdentifiers.contains(*id);
                })) {
                return {exitCommandFailed, "cannot tell which display the pointer is on\n"};
            }
        }
        pin(*id);
        return afterTurningOn();
    }
    case RemoteCommand::Kind::unpin:
        unpin();
        return {};
    case RemoteCommand::Kind::prevent:
        prevent(command.prevent);
        return afterTurningOn();
    case RemoteCommand::Kind::status: {
        const QuillmereStatusReport status = report();
        // json() ends in its own newline, while the text has none.
        return {0, command.json ? json(status) : status.text + "\n"};
    }
    case RemoteCommand::Kind::quit:
        if (hooks_.quit) {
            hooks_.quit();
        }
        return {};
    }
    // Reached only with a kind outside the enumerators, since each case above returns.
    return {exitCommandFailed, "unknown command\n"};
}

RemoteReply QuillmereRemoteControl::afterTurningOn() const {
    // Taken as the menu takes it, but a mode that is on and guards nothing
    // (it waits for a display or for the permission) says why.
    const QuillmereStatusReport status = report();
    // The status stays 0: the mode was turned on, and the text only explains what it waits for.
    if (status.mode == "off" || status.isGuarding) {
        return {};
    }
    return {0, status.text + "\n"};
}

// Mode and guarding are separate answers: the mode is the switch that is on, even if nothing is
// blocked. The text and the reason come from one chain, where the first match wins: guarding,
// failure, waiting for a display, missing permission, off, and last "notRunning".
QuillmereStatusReport QuillmereRemoteControl::report() const {
    const ContentViewText::Localize localize = [this](std::string_view english,
                                                      std::string_view chinese) {
        return model_.localized(english, chinese);
    };
    QuillmereStatusReport report;
    const Mode running = model_.mode();
    const PinWait wait = model_.pinWait();
    // A failure is dropped while the guard runs, so an old one is not reported.
    const auto failure = model_.isGuardRunning() ? std::nullopt : model_.guardFailure();
    const bool pinOn = pinIsOn();
    const bool preventOn = running == Mode::preventPopUp || failedWithPreventOn();
    // Pin goes first should both tests hold.
    report.mode = pinOn ? "pin" : preventOn ? "prevent" : "off";
    report.isGuarding = model_.isGuardRunning();
    report.isTemporarilyUnlocked = model_.isTemporarilyUnlocked();
    const auto& selected = model_.selectedDisplayID();
    if (pinOn && selected) {
        report.pinned = QuillmereStatusReport::Pinned{*selected, model_.selectedDisplayName(),
                                                      model_.selectedDisplay().has_value()};
    }
    const auto& displays = model_.displays();
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const auto& display = displays[i];
        const bool isSelected = selected && display.matchingIdentifiers.contains(*selected);
        // Pinning leaves the selected display open and blocks the rest: with the first of two
        // selected, only the second is blocked. preventPopUp blocks both, and without a running
        // guard neither is blocked.
        report.displays.push_back(
            {i + 1, display.id, display.name, display.isMain, isSelected,
             report.isGuarding && (running == Mode::preventPopUp || !isSelected)});
    }
    const std::string name = model_.selectedDisplayName();
    if (report.isGuarding) {
        report.text = ContentViewText::trayToolTip(
            running == Mode::pin, running == Mode::preventPopUp, wait, name, localize);
    } else if (failure && model_.isLockEnabled()) {
        report.notGuardingReason = failureName(*failure);
        report.text = localize("Quillmere: stopped. ", "Quillmere：已停止。") +
                      guardFailureText(*failure, grant_, localize);
    } else if (wait != PinWait::none) {
        report.notGuardingReason = wait == PinWait::forPinnedDisplay ? "waitingForPinnedDisplay"
                                                                     : "waitingForSecondDisplay";
        // Both mode flags are false because no guard runs; the wait alone shapes this text.
        report.text = ContentViewText::trayToolTip(false, false, wait, name, localize);
    } else if (model_.isLockEnabled() && !model_.hasAccessibilityPermission()) {
        // Uses the same text as an untrusted failure but its own reason, since no failure has been
        // recorded here.
        report.notGuardingReason = "permissionRequired";
        report.text = "Quillmere: " + guardFailureText(GuardEventKind::untrusted, grant_, localize);
    } else if (report.mode == "off") {
        report.notGuardingReason = "off";
        report.text = localize("Quillmere: off; the Dock may pop up on every display",
                               "Quillmere：未启用，Dock 可在任意显示器上弹出");
    } else {
        report.notGuardingReason = "notRunning";
        report.text = localize("Quillmere: not blocking at the moment", "Quillmere：当前未阻挡");
    }
    if (hooks_.trayIcon) {
        // std::tie unpacks the hook's pair into the two fields; without a hook both stay empty.
        std::tie(report.traySymbol, report.trayToolTip) = hooks_.trayIcon();
    }
    return report;
}

// Writes the object by hand in a fixed key order. Text values go through jsonString(), which has
// to supply the quotes, as none are written around them here. A missing pinned display, and the
// reason while guarding, become null.
std::string QuillmereRemoteControl::json(const QuillmereStatusReport& report) {
    using QuillmereText::jsonString;
    std::ostringstream out;
    out << "{\"running\":true,\"mode\":" << jsonString(report.mode)
        << ",\"guarding\":" << jsonBool(report.isGuarding) << ",\"notGuardingReason\":"
        << (report.isGuarding ? "null" : jsonString(report.notGuardingReason))
        << ",\"temporarilyUnlocked\":" << jsonBool(report.isTemporarilyUnlocked)
        << ",\"pinnedDisplay\":";
    if (report.pinned) {
        out << "{\"id\":" << jsonString(report.pinned->id)
            << ",\"name\":" << jsonString(report.pinned->name)
            << ",\"connected\":" << jsonBool(report.pinned->isConnected) << "}";
    } else {
        out << "null";
    }
    out << ",\"displays\":[";
    for (const auto& display : report.displays) {
        // The comma depends on the number, not the position, so the list must begin with number 1
        // and hold it once, as report() builds it.
        out << (display.number == 1 ? "" : ",") << "{\"number\":" << display.number
            << ",\"id\":" << jsonString(display.id) << ",\"name\":" << jsonString(display.name)
            << ",\"main\":" << jsonBool(display.isMain)
            << ",\"selected\":" << jsonBool(display.isSelected)
            << ",\"blocked\":" << jsonBool(display.isBlocked) << "}";
    }
    out << "],\"trayIcon\":{\"symbol\":" << jsonString(report.traySymbol)
        << ",\"toolTip\":" << jsonString(report.trayToolTip)
        << "},\"text\":" << jsonString(report.text) << "}\n";
    return out.str();
}

} // namespace quillmere
