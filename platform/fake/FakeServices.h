/*
 * Stands in for the small platform services with plain members: a test sets what a service should
 * answer, and afterwards reads from counters and lists what it was asked. Setting a member
 * directly tells no one and is not logged, so a dock change reaches subscribers only through
 * notify, and a planted setting does not show up among the writes.
 */
#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/Dock.h"
#include "platform/LanguageSource.h"
#include "platform/LoginItem.h"
#include "platform/Opener.h"
#include "platform/SettingsStore.h"
#include "platform/Subscription.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillmere::fake {

class FakeAccessibilityTrust final : public platform::AccessibilityTrust {
public:
    bool isProcessTrusted() const override {
        ++queries;
        return trusted;
    }
    platform::TrustGrant grant() const override { return grantKind; }
    bool trusted = true;
    platform::TrustGrant grantKind = platform::TrustGrant::accessibilityPermission;
    // Mutable so that the const query can count itself.
    mutable int queries = 0;
};

class FakeDock final : public platform::Dock {
public:
    std::optional<platform::DockState> current() const override {
        ++reads;
        return found;
    }
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override {
        return subscribers.add(std::move(onChange));
    }
    // Tells every live subscriber, as a dock's change would.
    void notify() { subscribers.notify(); }
    std::size_t subscriberCount() const { return subscribers.count(); }
    // Keeps an existing dock's name and hiding. With none found, setEdge(left) makes one named
    // Dock that hides, at the left edge. Subscribers hear nothing until notify is called.
    void setEdge(DockPosition edge) {
        if (!found) {
            found = platform::DockState{"Dock"};
        }
        found->edge = edge;
    }

    std::optional<platform::DockState> found = platform::DockState{"Dock"};
    platform::Subscribers subscribers;
    mutable int reads = 0;
};

class FakeOpener final : public platform::Opener {
public:
    bool openUrl(const std::string& url) override {
        // Logged before the answer is decided, so refused locations appear in the list too.
        opened.push_back(url);
        return acceptsUrls && !refused(url);
    }
    // Files depend on acceptsFiles alone; refusedLocations is not asked.
    bool openFile(const std::string& path) override {
        opened.push_back(path);
        return acceptsFiles;
    }
    void openSettings(platform::SettingsPlace place) override { settingsOpened.push_back(place); }
    // Compares whole strings, so a longer location that begins with a refused one is still
    // accepted.
    bool refused(const std::string& location) const {
        for (const auto& r : refusedLocations) {
            if (r == location) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> opened; // URLs and paths, in the order asked
    std::vector<platform::SettingsPlace> settingsOpened;
    std::vector<std::string> refusedLocations;
    bool acceptsUrls = true;
    bool acceptsFiles = true;
};

// In memory; values of any type can be planted to test type fallbacks.
class FakeSettingsStore final : public platform::SettingsStore {
public:
    using Value = std::variant<std::string, bool, double>;

    std::optional<std::string> readString(const std::string& key) const override {
        auto it = values.find(key);
        // The type must match exactly: a planted true or 1.0 is not turned into text.
        if (it == values.end() || !std::holds_alternative<std::string>(it->second)) {
            return std::nullopt;
        }
        return std::get<std::string>(it->second);
    }
    std::optional<bool> readBool(const std::string& key) const override {
        auto it = values.find(key);
        if (it == values.end() || !std::holds_alternative<bool>(it->second)) {
            return std::nullopt;
        }
        return std::get<bool>(it->second);
    }
    void writeString(const std::string& key, const std::string& value) override {
        // Replaces the value together with its type, so a key that held a Boolean reads as text
        // from now on.
        values[key] = value;
        writes.push_back(key);
    }
    void writeBool(const std::string& key, bool value) override {
        values[key] = value;
        writes.push_back(key);
    }
    void remove(const std::string& key) override {
        values.erase(key);
        // Logged even when the key was absent.
        writes.push_back(key);
    }
    // Removals count as well: two writes and one remove of the same key give 3.
    int writeCount(const std::string& key) const {
        int n = 0;
        for (const auto& k : writes) {
            n += k == key ? 1 : 0;
        }
        return n;
    }

    std::map<std::string, Value> values;
    std::vector<std::string> writes; // keys written or removed, in order
};

class FakeLanguageSource final : public platform::LanguageSource {
public:
    std::vector<std::string> preferredLanguages() const override {
        ++reads;
        return preferred;
    }
    // Not counted in reads.
    std::string currentLocaleIdentifier() const override { return locale; }

    std::vector<std::string> preferred{"en-US"};
    std::string locale = "en_US";
    mutable int reads = 0;
};

class FakeLoginItem final : public platform::LoginItem {
public:
    platform::LoginItemStatus status() const override { return current; }
    std::optional<std::string> registerItem() override {
        // Counted before the outcome is known, so failed attempts are included.
        ++registerCalls;
        // The message stays set for later calls to either method, and the status is left as it
        // was.
        if (failure) {
            return failure;
        }
        // Success goes straight to enabled; a test that needs requiresApproval sets current
        // itself.
        current = platform::LoginItemStatus::enabled;
        return std::nullopt;
    }
    std::optional<std::string> unregisterItem() override {
        ++unregisterCalls;
        if (failure) {
            return failure;
        }
        current = platform::LoginItemStatus::notRegistered;
        return std::nullopt;
    }

    platform::LoginItemStatus current = platform::LoginItemStatus::notRegistered;
    std::optional<std::string> failure;
    int registerCalls = 0;
    int unregisterCalls = 0;
};

} // namespace quillmere::fake
