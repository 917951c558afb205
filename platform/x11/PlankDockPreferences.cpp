/*
 * Answers the preference key "orientation" from GSettings, reading the stored value again on each
 * request. A request passes from copyValue to copyAppValue to position, which takes the first name
 * in the list of enabled docks and then reads the setting stored under that dock's own path. The
 * two settings objects are caches filled from const methods without a lock, so calls must come
 * from one thread at a time.
 */
#include "PlankDockPreferences.h"

#include <algorithm>
#include <gio/gio.h>
#include <string_view>

namespace quillmere::x11 {
namespace {

constexpr const char* plankSchema = "net.launchpad.plank";
constexpr const char* plankDockSchema = "net.launchpad.plank.dock.settings";
constexpr const char* plankDockPathPrefix = "/net/launchpad/plank/docks/";

struct VariantRelease {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantRelease>;

// The name becomes one segment of a settings path, so "dock1" passes while "a/b" does not. An
// empty name is refused too, as it would put "//" into the path, which GSettings does not accept.
bool isDockName(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

} // namespace

// One settings object of a schema that is known to have the key: GSettings
// aborts on unknown schemas and keys, so both are looked up first.
struct PlankDockPreferences::Settings {
    GSettings* settings = nullptr;
    std::string key;

    // path is used for relocatable schemas only. Nothing when the schema or key is missing.
    static std::unique_ptr<Settings> open(const char* schemaId, const std::string& path,
                                          const char* key) {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        if (source == nullptr) {
            return nullptr;
        }
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
        if (schema == nullptr) {
            return nullptr;
        }
        std::unique_ptr<Settings> opened;
        // A schema without a path of its own is relocatable and needs the caller's path. One with
        // a fixed path gets null below, because GSettings rejects a path that differs from the
        // schema's.
        const bool relocatable = g_settings_schema_get_path(schema) == nullptr;
        if (g_settings_schema_has_key(schema, key) && (!relocatable || !path.empty())) {
            if (GSettings* settings =
                    g_settings_new_full(schema, nullptr, relocatable ? path.c_str() : nullptr)) {
                opened.reset(new Settings{settings, key});
            }
        }
        g_settings_schema_unref(schema);
        return opened;
    }

    ~Settings() { g_object_unref(settings); }

    Variant value() const { return Variant(g_settings_get_value(settings, key.c_str())); }
};

PlankDockPreferences::PlankDockPreferences() = default;
PlankDockPreferences::~PlankDockPreferences() = default;

std::optional<std::string> PlankDockPreferences::position() const {
    // A failed open leaves the pointer null, so the lookup is tried again on the next call.
    if (!docks_) {
        docks_ = Settings::open(plankSchema, {}, "enabled-docks");
    }
    std::string name = "dock1";
    if (docks_) {
        const Variant docks = docks_->value();
        // The type is checked before any child is read as a string. An empty list, or a first name
        // that isDockName refuses, leaves "dock1" in place.
        if (std::string_view(g_variant_get_type_string(docks.get())) == "as" &&
            g_variant_n_children(docks.get()) > 0) {
            const Variant first(g_variant_get_child_value(docks.get(), 0));
            if (const std::string candidate = g_variant_get_string(first.get(), nullptr);
                isDockName(candidate)) {
                name = candidate;
            }
        }
    }
    // A settings object is bound to its path for life, so another first dock needs a new one:
    // "dock2" opens "/net/launchpad/plank/docks/dock2/".
    if (!dock_ || name != dockName_) {
        dockName_ = name;
        dock_ = Settings::open(plankDockSchema, plankDockPathPrefix + name + "/", "position");
    }
    if (!dock_) {
        return std::nullopt;
    }
    const Variant position = dock_->value();
    // The string getter is valid only for string types.
    if (std::string_view(g_variant_get_type_string(position.get())) != "s") {
        return std::nullopt;
    }
    return std::string(g_variant_get_string(position.get(), nullptr));
}

std::optional<platform::PreferenceValue>
PlankDockPreferences::copyValue(const std::string& key, platform::PreferenceHost host) const {
    if (host != platform::PreferenceHost::any) {
        return std::nullopt;
    }
    return copyAppValue(key);
}

std::optional<platform::PreferenceValue>
PlankDockPreferences::copyAppValue(const std::string& key) const {
    if (key != "orientation") {
        return std::nullopt;
    }
    if (auto value = position()) {
        return platform::PreferenceValue(std::move(*value));
    }
    return std::nullopt;
}

} // namespace quillmere::x11
