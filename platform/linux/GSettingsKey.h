#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _GVariant GVariant;

namespace quillmere::desktop {

// A settings value read with its type checked: nothing when it has another type.
std::optional<std::string> stringValue(GVariant* value);
std::optional<bool> booleanValue(GVariant* value);
std::optional<int> integerValue(GVariant* value);
std::optional<std::vector<std::string>> stringsValue(GVariant* value);

// One key of one settings object, read with its type checked and watched on
// the main context. GSettings aborts on unknown schemas and keys, so both are
// looked up before anything is opened.
class GSettingsKey {
public:
    // path is used for relocatable schemas only. Nothing when the schema or
    // key is missing. onChange, when given, runs after every change of the key.
    static std::unique_ptr<GSettingsKey> open(const char* schemaId, const std::string& path,
                                              const char* key, std::function<void()> onChange = {});
    ~GSettingsKey();
    GSettingsKey(const GSettingsKey&) = delete;
    GSettingsKey& operator=(const GSettingsKey&) = delete;

    // Nothing when the value has another type.
    std::optional<std::string> string() const;
    std::optional<bool> boolean() const;
    std::optional<int> integer() const;
    std::optional<std::vector<std::string>> strings() const;

private:
    struct State;
    explicit GSettingsKey(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace quillmere::desktop
