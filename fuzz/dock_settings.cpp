// The docks' settings as the desktop hands them over: Dash to Dock's and GNOME
// Shell's GSettings values, Plank's preferences and xfce4-panel's xfconf
// properties, each a GVariant of whatever type the other side stored; and
// Mutter's monitors, which Dash to Panel's are filed under.
#include "FuzzTarget.h"
#include "platform/linux/GSettingsKey.h"
#include "platform/linux/LinuxDocks.h"
#include "platform/linux/MutterMonitors.h"
#include "platform/linux/PlankDockPreferences.h"
#include "platform/linux/XfconfPanels.h"

#include <algorithm>
#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>
#include <string>
#include <vector>

using quillmere::fuzz::check;
namespace desktop = quillmere::desktop;

namespace {

struct VariantRelease {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantRelease>;

// A value of the type the input names (any type GVariant knows, most often the
// one the reader expects), from the input's bytes, which need not be a
// well-formed serialisation: GVariant reads untrusted data as it reads a file's.
Variant valueFrom(FuzzedDataProvider& input, const char* expected) {
    std::string type = expected;
    if (input.ConsumeIntegralInRange(0, 3) == 0) {
        type = input.ConsumeRandomLengthString(16);
        if (!g_variant_type_string_is_valid(type.c_str()) ||
            !g_variant_type_is_definite(G_VARIANT_TYPE(type.c_str()))) {
            type = expected;
        }
    }
    const std::string bytes = input.ConsumeRandomLengthString(2048);
    GBytes* data = g_bytes_new(bytes.data(), bytes.size());
    Variant value(
        g_variant_ref_sink(g_variant_new_from_bytes(G_VARIANT_TYPE(type.c_str()), data, FALSE)));
    g_bytes_unref(data);
    return value;
}

bool isEdge(const std::string& edge) {
    return edge == "top" || edge == "bottom" || edge == "left" || edge == "right";
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0: {
        // GNOME Shell's extension lists and switches, Dash to Dock's position.
        const Variant enabled = valueFrom(input, "as");
        const Variant disabled = valueFrom(input, "as");
        const Variant userOff = valueFrom(input, "b");
        const Variant position = valueFrom(input, "s");
        const std::vector<std::string> none;
        const auto kind =
            desktop::enabledGnomeDock(desktop::stringsValue(enabled.get()).value_or(none),
                                      desktop::stringsValue(disabled.get()).value_or(none),
                                      desktop::booleanValue(userOff.get()).value_or(false),
                                      input.ConsumeRandomLengthString(16));
        check(!kind || *kind == desktop::DockKind::dashToDock ||
                  *kind == desktop::DockKind::ubuntuDock,
              "a GNOME Shell dock");
        if (const auto word = desktop::stringValue(position.get())) {
            const std::string common = desktop::dashToDockPosition(*word);
            check(common.size() == word->size() &&
                      std::ranges::none_of(common, [](char c) { return c >= 'A' && c <= 'Z'; }),
                  "the position in lower case");
        }
        break;
    }
    case 1: {
        // Plank's enabled docks name the settings path that is opened next.
        const Variant docks = valueFrom(input, "as");
        const std::string name = desktop::plankDockName(desktop::stringsValue(docks.get()));
        // GSettings aborts on a path with an empty element.
        check(!name.empty() && name.find('/') == std::string::npos &&
                  name.find('\0') == std::string::npos,
              "the dock's name is one element of a settings path");
        const Variant mode = valueFrom(input, "s");
        const auto hides = desktop::plankHides(desktop::stringValue(mode.get()));
        check(hides.has_value() == g_variant_is_of_type(mode.get(), G_VARIANT_TYPE_STRING),
              "a hide mode only from a string");
        break;
    }
    case 2: {
        const Variant properties = valueFrom(input, "a{sv}");
        const auto panels = desktop::xfcePanelsIn(properties.get());
        for (const desktop::FoundDock& panel : panels) {
            check(panel.kind == desktop::DockKind::xfcePanel && isEdge(panel.position) &&
                      panel.hides,
                  "an autohiding panel at a screen edge");
        }
        break;
    }
    case 4: {
        const Variant state =
            valueFrom(input, "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})");
        const auto monitors = desktop::shellMonitorsIn(state.get());
        check(monitors.size() <= g_variant_get_size(state.get()),
              "no more monitors than the reply has room for");
        break;
    }
    default: {
        const std::string position = input.ConsumeRandomLengthString(128);
        if (const auto snap = desktop::xfceSnapPosition(position)) {
            if (const auto edge = desktop::xfcePanelEdge(*snap, input.ConsumeIntegral<int>())) {
                check(isEdge(*edge), "a snapped panel at a screen edge");
            }
        }
        break;
    }
    }
    return 0;
}
