#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The INI text of the settings file, read and changed as QSettings reads it,
// without touching the file: QtSettingsStore does the file's part.
namespace quillmere::SettingsText {

// One line of the text that holds something: a key, a section or a line that
// does not parse; blank lines and comments are not lines here.
struct Line {
    qsizetype begin = 0; // after the leading blanks
    qsizetype next = 0;  // after the line break
    // A key of [General] (keys before any section belong there); empty for
    // anything else.
    QByteArray key;
};
std::vector<Line> lines(QByteArrayView text);

// The readable values of the keys of [General]: text as QSettings reads a
// string; a list or a value of another type is not readable. A later line
// of the same key wins, as in QSettings.
std::map<std::string, std::string> readValues(QByteArrayView text);

// A value as the file holds it, quoted.
QByteArray encodeString(std::string_view value);

// Each key's new value as encoded for the file, or nothing for a removal.
using Changes = std::map<std::string, std::optional<QByteArray>>;
// The text with the changed keys' lines replaced, removed or added to
// [General]; every other byte stays.
QByteArray applyChanges(const QByteArray& text, const Changes& changes);

} // namespace quillmere::SettingsText
