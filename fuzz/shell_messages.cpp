// The GNOME side's replies and signals as the backend decodes them: the
// extension's (its version, barrier ids, work areas, hits, pointer reports
// and the pointer's monitor), GNOME Shell's extension info and Mutter's display configuration,
// which the displays and then the zones and barriers are made of.
#include "DBusPeer.h"
#include "FuzzTarget.h"
#include "engine/QuillmereGeometry.h"
#include "platform/gnome/ExtensionState.h"
#include "platform/gnome/GnomeDisplayList.h"
#include "platform/gnome/ShellMessages.h"
#include "platform/linux/BarrierLayout.h"

#include <cmath>
#include <set>

using quillmere::fuzz::check;
namespace gnome = quillmere::gnome;
namespace messages = quillmere::gnome::ShellMessages;

namespace {

// The D-Bus type string of the display configuration, used by both cases that lay displays out, so
// the two draw replies of the same shape.
constexpr const char* currentStateSignature =
    "ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv}";

// The displays, their zones and the barriers around them, from what Mutter and
// the extension said.
void layOut(const std::vector<gnome::ShellMonitor>& monitors,
            const std::vector<quillmere::desktop::PixelRect>& workAreas) {
    // The work areas and the monitors come from separate replies, so their numbers may differ or
    // either may be empty; there must still be one screen and one global frame for each monitor.
    const gnome::ShellArrangement arrangement = gnome::describeMonitors(monitors, workAreas);
    check(arrangement.screens.size() == monitors.size() &&
              arrangement.globalFrames.size() == monitors.size(),
          "one screen for each monitor");
    std::vector<quillmere::Rect> frames;
    std::set<int> all;
    for (const auto& screen : arrangement.screens) {
        // NaN fails these comparisons as well, and a frame of size zero passes.
        check(std::isfinite(screen.frame.x) && std::isfinite(screen.frame.y) &&
                  screen.frame.width >= 0 && screen.frame.height >= 0,
              "a screen has a frame of finite numbers");
        // Taken before the push, so the index is that of the frame about to be added: three
        // screens give 0, 1 and 2, and zones are asked for on all of them.
        all.insert(int(frames.size()));
        frames.push_back(screen.frame);
    }
    const auto zones = quillmere::QuillmereGeometry::calculateTriggerZones(
        frames, all, quillmere::DockPosition::bottom);
    // The result is dropped: the call only has to get through whatever zones and frames came out.
    quillmere::desktop::layOutBarriers(zones, arrangement.globalFrames);
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    quillmere::fuzz::DBusPeer& link = quillmere::fuzz::DBusPeer::instance();
    FuzzedDataProvider input(data, size);
    if (size == 0) {
        return 0;
    }
    // One kind of message for each input: 0 to 7 have their own case, and 8 goes to the default.
    switch (input.ConsumeIntegralInRange(0, 8)) {
    case 0:
        // A reply that does not decode gives nothing and passes; only a decoded one is held to the
        // check.
        if (const auto version = messages::version(link.reply("us", input))) {
            check(!version->isNull(), "a version");
        }
        break;
    case 1:
        messages::barrierIds(link.reply("au", input));
        break;
    case 2: {
        std::vector<quillmere::desktop::PixelRect> areas;
        // A reply that does not decode counts as no areas, and the displays are laid out all the
        // same. The list is returned by value, so the loop keeps it alive.
        for (const gnome::ShellArea& a : messages::workAreas(link.reply("a(iiii)", input))
                                             .value_or(QList<gnome::ShellArea>())) {
            areas.push_back({a.x, a.y, a.width, a.height});
        }
        // Drawn after the areas, from what they left of the input; the other order would change
        // what a saved input stands for.
        const auto monitors = gnome::parseCurrentState(link.reply(currentStateSignature, input));
        layOut(monitors, areas);
        break;
    }
    case 3:
        if (const auto hit = messages::hit(link.reply("uuddddu", input))) {
            check(std::isfinite(hit->x) && std::isfinite(hit->y) && std::isfinite(hit->dx) &&
                      std::isfinite(hit->dy),
                  "a hit at a point, with a finite motion");
        }
        break;
    case 4:
        messages::left(link.reply("uuu", input));
        messages::modifiers(link.reply("u", input));
        break;
    case 5:
        if (const auto report = messages::pointerInside(link.reply("ddu", input))) {
            check(std::isfinite(report->x) && std::isfinite(report->y), "the pointer at a point");
        }
        if (const auto monitor = messages::pointerMonitor(link.reply("i", input))) {
            // The number is signed on the bus, so a negative one has to be turned into nothing
            // before it gets here.
            check(*monitor >= 0, "a monitor's index");
        }
        break;
    case 6:
        messages::statusItemFrame(link.reply("iiii", input));
        break;
    case 7:
        gnome::extensionStateOf(link.reply("a{sv}", input));
        break;
    default: {
        const auto monitors = gnome::parseCurrentState(link.reply(currentStateSignature, input));
        for (const gnome::ShellMonitor& monitor : monitors) {
            check(monitor.frame.width > 0, "a monitor with a width");
        }
        // Lays the displays out with no work areas at all, which case 2 reaches only by chance.
        layOut(monitors, {});
        break;
    }
    }
    return 0;
}
