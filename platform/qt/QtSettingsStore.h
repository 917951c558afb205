#pragma once

#include "platform/SettingsStore.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

namespace quillmere {

// The settings on QSettings. The INI file keeps no types: the words true and
// false read as Booleans, anything else as text.
//
// A file that cannot be read cleanly when the store is made (a format error,
// unreadable, not a file) is read for what it gives and left untouched: changes stay in memory
// until the user changes a setting (acceptUserChange), then the file is rewritten with every key
// that could be read plus the changes. A write that fails is kept in memory and tried again with
// the next one.
class QtSettingsStore final : public platform::SettingsStore {
public:
    // The user's store: $XDG_CONFIG_HOME/Quillmere/Quillmere.conf on Linux.
    QtSettingsStore();
    // An INI file at fileName. One store per file and process: QSettings
    // remembers a file it has read and would not report its damage again.
    explicit QtSettingsStore(const QString& fileName);
    ~QtSettingsStore() override;

    std::optional<std::string> readString(const std::string& key) const override;
    std::optional<bool> readBool(const std::string& key) const override;
    void writeString(const std::string& key, const std::string& value) override;
    void writeBool(const std::string& key, bool value) override;
    void remove(const std::string& key) override;

    // Called after each change the user makes; lets a damaged file be rewritten.
    void acceptUserChange();
    bool isHoldingWrites() const { return holding_; }
    // Whether every change so far reached the file.
    bool isSaved() const { return unsaved_.empty(); }
    QString fileName() const { return settings_->fileName(); }

private:
    std::optional<QVariant> value(const std::string& key) const;
    void store(const std::string& key, std::optional<QVariant> value);
    void flush();
    std::unique_ptr<QSettings> open() const;

    QString fileName_; // empty for the user's store
    std::unique_ptr<QSettings> settings_;
    bool holding_ = false;
    bool reopen_ = false;
    // Values not yet in the file; nothing for a removed key.
    std::map<QString, std::optional<QVariant>> unsaved_;
};

} // namespace quillmere
