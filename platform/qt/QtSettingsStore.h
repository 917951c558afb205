#pragma once

#include "SettingsText.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <string>

namespace quillmere {

// The settings in the INI file QSettings keeps for Quillmere, read and written
// without QSettings: it opens the file in a way that blocks on a FIFO, waits
// on a stale lock file, and rewrites every line of the file on each change.
// Values keep no types: the words true and false read as Booleans, anything
// else as text. Keys are plain words in the [General] section.
//
// A write replaces only the lines of the keys that changed; comments, other
// keys and lines it cannot parse stay byte for byte, so the program's own
// writes at launch (the default display, a display's current identifier in
// place of an older one) can go through at once. It goes to a new file renamed into
// place, and takes no lock. A write that fails is kept and tried again with
// the next one.
//
// A path that is not a regular file, a file larger than largestFile, or one
// that cannot be read is left alone for the whole run: nothing is read from
// it, nothing is ever written to it, and problem() says why.
class QtSettingsStore final : public platform::SettingsStore {
public:
    static constexpr qint64 largestFile = 1024 * 1024;

    // The user's store: $XDG_CONFIG_HOME/Quillmere/Quillmere.conf.
    QtSettingsStore();
    explicit QtSettingsStore(const QString& fileName);
    ~QtSettingsStore() override;

    std::optional<std::string> readString(const std::string& key) const override;
    std::optional<bool> readBool(const std::string& key) const override;
    void writeString(const std::string& key, const std::string& value) override;
    void writeBool(const std::string& key, bool value) override;
    void remove(const std::string& key) override;

    bool isHoldingWrites() const { return !usable_; }
    // Whether every change so far reached the file.
    bool isSaved() const { return unsaved_.empty(); }
    QString fileName() const { return fileName_; }
    // One line on why the file is left alone; empty when it is not.
    QString problem() const { return problem_; }

private:
    void store(const std::string& key, std::optional<QByteArray> encoded,
               std::optional<std::string> text);
    void flush();

    QString fileName_;
    QString problem_;
    bool usable_ = true;
    // What reads return: the file's readable values with the changes on top.
    std::map<std::string, std::string> values_;
    // Changes not yet in the file, as the file writes them; nothing for a removal.
    SettingsText::Changes unsaved_;
};

} // namespace quillmere
