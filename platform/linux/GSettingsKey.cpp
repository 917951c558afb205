#include "GSettingsKey.h"

#include <gio/gio.h>

namespace quillmere::desktop {

namespace {

struct VariantRelease {
    void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantRelease>;

} // namespace

// The signal handler holds this object's address, so it lives on the heap and stays in place while
// the owning pointer moves.
struct GSettingsKey::State {
    GSettings* settings = nullptr;
    std::string key;
    std::function<void()> onChange;
    gulong handler = 0;

    Variant value() const { return Variant(g_settings_get_value(settings, key.c_str())); }
};

std::unique_ptr<GSettingsKey> GSettingsKey::open(const char* schemaId, const std::string& path,
                                                 const char* key, std::function<void()> onChange) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) {
        return nullptr;
    }
    // TRUE searches the parent schema sources too.
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (schema == nullptr) {
        return nullptr;
    }
    std::unique_ptr<GSettingsKey> opened;
    // A schema without a path of its own is relocatable and needs the caller's. If that is empty,
    // nothing is opened, but the schema is still released below.
    const bool relocatable = g_settings_schema_get_path(schema) == nullptr;
    if (g_settings_schema_has_key(schema, key) && (!relocatable || !path.empty())) {
        if (GSettings* settings =
                g_settings_new_full(schema, nullptr, relocatable ? path.c_str() : nullptr)) {
            auto state = std::make_unique<State>();
            state->settings = settings;
            state->key = key;
            state->onChange = std::move(onChange);
            if (state->onChange) {
                // The detail after "::" limits the signal to this key.
                const std::string signal = "changed::" + state->key;
                // The swapped form passes the state as the first argument, which is what the
                // lambda takes.
                state->handler = g_signal_connect_swapped(
                    settings, signal.c_str(), G_CALLBACK(+[](State* s) { s->onChange(); }),
                    state.get());
                // GSettings reports changes only of keys read since it was opened.
                state->value();
            }
            opened.reset(new GSettingsKey(std::move(state)));
        }
    }
    g_settings_schema_unref(schema);
    return opened;
}

GSettingsKey::GSettingsKey(std::unique_ptr<State> state) : state_(std::move(state)) {}

GSettingsKey::~GSettingsKey() {
    // 0 means no handler was connected. Disconnecting comes first because the settings object may
    // outlive this reference, while the State does not.
    if (state_->handler != 0) {
        g_signal_handler_disconnect(state_->settings, state_->handler);
    }
    g_object_unref(state_->settings);
}

std::optional<std::string> stringValue(GVariant* value) {
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
        return std::nullopt;
    }
    return std::string(g_variant_get_string(value, nullptr));
}

std::optional<bool> booleanValue(GVariant* value) {
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN)) {
        return std::nullopt;
    }
    return g_variant_get_boolean(value) != FALSE;
}

std::optional<int> integerValue(GVariant* value) {
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_INT32)) {
        return std::nullopt;
    }
    return g_variant_get_int32(value);
}

std::optional<std::vector<std::string>> stringsValue(GVariant* value) {
    if (!g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
        return std::nullopt;
    }
    std::vector<std::string> list;
    const gsize count = g_variant_n_children(value);
    for (gsize i = 0; i < count; ++i) {
        const Variant child(g_variant_get_child_value(value, i));
        list.emplace_back(g_variant_get_string(child.get(), nullptr));
    }
    return list;
}

std::optional<std::string> GSettingsKey::string() const {
    return stringValue(state_->value().get());
}

std::optional<bool> GSettingsKey::boolean() const {
    return booleanValue(state_->value().get());
}

std::optional<int> GSettingsKey::integer() const {
    return integerValue(state_->value().get());
}

std::optional<std::vector<std::string>> GSettingsKey::strings() const {
    return stringsValue(state_->value().get());
}

} // namespace quillmere::desktop
