// What the KDE backend reads from Quillmere's KWin plugin and from KWin: the
// plugin's version, its outputs with their EDIDs (which the displays and then
// the zones sent back are made of), the pointer's output, its pushes, and
// KWin's list of its plugins.
#include "DBusPeer.h"
#include "FuzzTarget.h"
#include "engine/QuillmereGeometry.h"
#include "kwin-contract/KWinContract.h"
#include "platform/kde/KWinMessages.h"
#include "platform/kde/KWinOutputs.h"

#include <cmath>
#include <set>

using quillmere::fuzz::check;
namespace kde = quillmere::kde;
namespace messages = quillmere::kde::KWinMessages;

namespace {

// The displays of these outputs, and the zones sent back for them.
void layOut(std::vector<kde::KWinOutput> outputs, FuzzedDataProvider& input) {
    // The peer's arrays are short: an EDID of any length comes from the input.
    for (kde::KWinOutput& output : outputs) {
        if (input.ConsumeBool()) {
            output.edid = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange(0, 384));
        }
    }
    const kde::KWinArrangement arrangement = kde::describeOutputs(outputs);
    check(arrangement.screens.size() == outputs.size(), "one screen for each output");
    std::vector<quillmere::Rect> frames;
    std::set<int> all;
    for (const auto& screen : arrangement.screens) {
        check(std::isfinite(screen.frame.x) && std::isfinite(screen.frame.y) &&
                  screen.frame.width > 0 && screen.frame.height > 0,
              "a screen has a frame of finite numbers");
        check(!screen.identity.id.empty(), "a screen has an identifier");
        all.insert(int(frames.size()));
        frames.push_back(screen.frame);
    }
    // Each display's panel on any of its edges.
    std::vector<std::vector<quillmere::DockPosition>> edges;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        edges.push_back({static_cast<quillmere::DockPosition>(input.ConsumeIntegralInRange(0, 3))});
    }
    const auto zones = quillmere::QuillmereGeometry::calculateTriggerZones(frames, all, edges);
    const std::vector<std::int32_t> ints =
        kde::pluginZones(zones, arrangement.originX, arrangement.originY);
    check(ints.size() % 5 == 0 && ints.size() / 5 <= quillmere::kwin::contract::maxZones,
          "whole zones, no more than the plugin takes");
    for (std::size_t i = 0; i < ints.size(); i += 5) {
        check(ints[i + 2] > 0 && ints[i + 3] > 0 && ints[i + 4] >= 1 && ints[i + 4] <= 4,
              "a zone with room in it, along a side");
    }
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    quillmere::fuzz::DBusPeer& link = quillmere::fuzz::DBusPeer::instance();
    FuzzedDataProvider input(data, size);
    if (size == 0) {
        return 0;
    }
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        messages::speaksOurProtocol(link.reply("us", input));
        break;
    case 1:
        if (auto outputs = messages::outputs(link.reply("a(siiiiay)", input))) {
            for (const kde::KWinOutput& output : *outputs) {
                check(output.width > 0 && output.height > 0, "an output with room on it");
            }
            layOut(std::move(*outputs), input);
        }
        break;
    case 2:
        if (const auto output = messages::pointerOutput(link.reply("i", input))) {
            check(*output >= 0, "an output's index");
        }
        break;
    case 3:
        // As a signal reaches its receiver: the same body, the same demarshalling.
        if (const auto push = messages::pushed(link.call("Pushed", "uddu", input))) {
            check(std::isfinite(push->x) && std::isfinite(push->y), "a push at a point");
        }
        break;
    default:
        messages::availablePlugins(link.reply("v", input));
        break;
    }
    return 0;
}
