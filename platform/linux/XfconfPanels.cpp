/*
 * Turns the xfconf properties of the Xfce panel into the docks that hide at a screen edge. The
 * properties are first gathered by name, then the id list is walked in order and each panel's
 * settings are looked up under its own prefix. A panel with missing or unusable settings is left
 * out without stopping the others.
 */
#include "XfconfPanels.h"

#include <gio/gio.h>
#include <map>
#include <memory>

namespace quillmere::desktop {

namespace {

struct VariantRelease {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantRelease>;

// Boxed values are unwrapped by recursion, however deep. Types outside the listed ones, such as
// strings or 64-bit unsigned numbers, give nothing.
std::optional<long long> integer(GVariant* value) {
    if (g_variant_is_of_type(value, G_VARIANT_TYPE_VARIANT)) {
        const Variant inner(g_variant_get_variant(value));
        return integer(inner.get());
    }
    switch (g_variant_classify(value)) {
    case G_VARIANT_CLASS_BYTE:
        return g_variant_get_byte(value);
    case G_VARIANT_CLASS_INT16:
        return g_variant_get_int16(value);
    case G_VARIANT_CLASS_UINT16:
        return g_variant_get_uint16(value);
    case G_VARIANT_CLASS_INT32:
        return g_variant_get_int32(value);
    case G_VARIANT_CLASS_UINT32:
        return g_variant_get_uint32(value);
    case G_VARIANT_CLASS_INT64:
        return g_variant_get_int64(value);
    default:
        return std::nullopt;
    }
}

} // namespace

std::vector<FoundDock> xfcePanelsIn(GVariant* properties) {
    std::vector<FoundDock> panels;
    if (!g_variant_is_of_type(properties, G_VARIANT_TYPE_VARDICT)) {
        return panels;
    }
    std::map<std::string, Variant> byName;
    GVariantIter iter;
    g_variant_iter_init(&iter, properties);
    const gchar* name = nullptr;
    GVariant* value = nullptr;
    // The name is only borrowed from the dictionary, so the map's key copies it; the value arrives
    // as a new reference that Variant must release.
    while (g_variant_iter_next(&iter, "{&sv}", &name, &value)) {
        byName.emplace(name, Variant(value));
    }
    const auto ids = byName.find("/panels");
    if (ids == byName.end() || !g_variant_is_container(ids->second.get())) {
        return panels;
    }
    const gsize count = g_variant_n_children(ids->second.get());
    for (gsize i = 0; i < count; ++i) {
        const Variant item(g_variant_get_child_value(ids->second.get(), i));
        const auto id = integer(item.get());
        if (!id) {
            continue;
        }
        // Id 2 gives "/panels/panel-2/", to which a key such as "mode" is added.
        const std::string prefix = "/panels/panel-" + std::to_string(*id) + "/";
        const auto number = [&](const char* key) -> std::optional<long long> {
            const auto it = byName.find(prefix + key);
            return it == byName.end() ? std::nullopt : integer(it->second.get());
        };
        const auto position = byName.find(prefix + "position");
        // A missing autohide-behavior counts as 0, which leaves the panel out just as an explicit
        // 0 does.
        if (number("autohide-behavior").value_or(0) == 0 || position == byName.end() ||
            !g_variant_is_of_type(position->second.get(), G_VARIANT_TYPE_STRING)) {
            continue;
        }
        const auto snap = xfceSnapPosition(g_variant_get_string(position->second.get(), nullptr));
        // A missing mode is taken as 0, and a position that gives no snap value yields no edge.
        const auto edge = snap ? xfcePanelEdge(*snap, static_cast<int>(number("mode").value_or(0)))
                               : std::nullopt;
        if (edge) {
            panels.push_back({DockKind::xfcePanel, *edge, true});
        }
    }
    return panels;
}

} // namespace quillmere::desktop
