/*
 * Keeps settings in an INI file that QSettings can also read, changing only the lines that need
 * it. The constructor loads the file, scans it into lines and decodes the [General] values into
 * values_, from which the readers answer. A write updates values_ at once and notes the encoded
 * text in unsaved_; flush then reads the file again, applies the pending changes to its bytes and
 * replaces it. Changes that could not be saved stay in unsaved_ for the next flush.
 */
#include "QtSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quillmere {

namespace {

// The file carries no types, so these exact lower-case words mark a Boolean: readBool accepts
// nothing else, and readString returns nothing for them.
std::optional<bool> booleanWord(std::string_view text) {
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

// flush writes only for missing and regular; the other three give a problem text and leave the
// file alone.
enum class FileKind { missing, regular, notRegular, tooLarge, unreadable };

struct FileContents {
    FileKind kind = FileKind::missing;
    QByteArray bytes;
    int error = 0;
};

// Non-blocking, so a FIFO (or a device) in the file's place cannot stop the
// open; nothing is read before fstat says it is a regular file.
FileContents readSettingsFile(const QString& fileName) {
    FileContents contents;
    // O_CLOEXEC keeps the descriptor out of child processes, and O_NOCTTY keeps a terminal in the
    // file's place from becoming the controlling one.
    const int fd =
        open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        contents.error = errno;
        // ENOTDIR means that a parent in the path is not a directory, so there is no file either.
        // ENXIO is how open refuses a socket, for example.
        contents.kind = errno == ENOENT || errno == ENOTDIR ? FileKind::missing
                        : errno == ENXIO                    ? FileKind::notRegular
                                                            : FileKind::unreadable;
        return contents;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        contents.error = errno;
        contents.kind = FileKind::unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        contents.kind = FileKind::notRegular;
    } else if (info.st_size > QtSettingsStore::largestFile) {
        contents.kind = FileKind::tooLarge;
    } else {
        contents.kind = FileKind::regular;
        // One byte past the limit tells a file that grew while it was read.
        constexpr qsizetype most = QtSettingsStore::largestFile + 1;
        // One byte more than the reported size leaves room for the read that finds the end: for
        // 100 bytes the buffer has 101, the first read can give 100 and the next 0, without
        // growing.
        contents.bytes.resize(std::min<qsizetype>(info.st_size + 1, most));
        qsizetype length = 0;
        while (true) {
            if (length == contents.bytes.size()) {
                if (length == most) {
                    break;
                }
                // The buffer starts with at least one byte, so length is not 0 here and doubling
                // does enlarge it.
                contents.bytes.resize(std::min(length * 2, most));
            }
            const ssize_t n = read(fd, contents.bytes.data() + length,
                                   static_cast<std::size_t>(contents.bytes.size() - length));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                contents.error = errno;
                contents.kind = FileKind::unreadable;
                break;
            }
            if (n == 0) {
                break;
            }
            length += n;
        }
        // After a read error the part already read is dropped, so half a file is never taken for
        // the whole.
        contents.bytes.truncate(contents.kind == FileKind::regular ? length : 0);
        if (length > QtSettingsStore::largestFile) {
            contents.kind = FileKind::tooLarge;
            contents.bytes.clear();
        }
        contents.bytes.squeeze();
    }
    close(fd);
    return contents;
}

// An empty result means the file is usable, which includes a missing one.
QString problemWith(const FileContents& contents, const QString& fileName) {
    const QString name = QDir::toNativeSeparators(fileName);
    switch (contents.kind) {
    case FileKind::notRegular:
        return QStringLiteral("the settings file %1 is not a regular file; it is neither read nor "
                              "changed")
            .arg(name);
    case FileKind::tooLarge:
        return QStringLiteral("the settings file %1 is larger than 1 MB and taken as damaged; it "
                              "is neither read nor changed")
            .arg(name);
    case FileKind::unreadable:
        return QStringLiteral("cannot read the settings file %1 (%2); it is neither read nor "
                              "changed")
            .arg(name, QString::fromLocal8Bit(std::strerror(contents.error)));
    case FileKind::missing:
    case FileKind::regular:
        break;
    }
    return {};
}

// One line of the INI text as QSettings reads it: a line break inside quotes
// or after a backslash does not end it, and an unquoted ';' starts a comment.
struct IniLine {
    qsizetype begin = 0;   // after the leading blanks
    qsizetype end = 0;     // before a comment or the line break
    qsizetype equals = -1; // the first unquoted '='
    qsizetype next = 0;    // after the line break
    // Also true for the [General] header itself, so that applyChanges finds the section even when
    // it has no keys.
    bool inGeneral = false;
    bool isSection = false;
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArrayView slice(QByteArrayView text, qsizetype begin, qsizetype end) {
    return text.sliced(begin, end - begin);
}

// Records offsets instead of copies, so that edits can be made on the original bytes. For "a=1;x"
// and a newline the line has begin 0, equals 1, end 3 and next 6.
std::vector<IniLine> scanLines(QByteArrayView text) {
    std::vector<IniLine> lines;
    const qsizetype size = text.size();
    // Steps over a UTF-8 byte order mark, which would otherwise become part of the first key.
    qsizetype pos = text.startsWith("\xef\xbb\xbf") ? 3 : 0;
    bool inGeneral = true; // keys before any section belong to [General]
    while (true) {
        while (pos < size && isBlank(text[pos])) {
            ++pos;
        }
        if (pos >= size) {
            break;
        }
        IniLine line;
        line.begin = pos;
        qsizetype i = pos;
        bool inQuotes = false;
        for (; i < size; ++i) {
            const char c = text[i];
            if ((c == '\n' || c == '\r' || c == ';') && !inQuotes) {
                break;
            }
            // The character after a backslash is consumed with it, so an escaped quote does not
            // toggle inQuotes and an escaped line break, of one or two characters, does not end
            // the line.
            if (c == '\\' && i + 1 < size) {
                const char escaped = text[++i];
                if (i + 1 < size && ((escaped == '\n' && text[i + 1] == '\r') ||
                                     (escaped == '\r' && text[i + 1] == '\n'))) {
                    ++i;
                }
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '=' && !inQuotes && line.equals < 0) {
                // Further equals signs belong to the value.
                line.equals = i;
            }
        }
        line.end = std::min(i, size);
        qsizetype next = line.end;
        // Passes over a trailing comment to the line break; a carriage return with a newline
        // counts as one break.
        while (next < size && text[next] != '\n' && text[next] != '\r') {
            ++next;
        }
        if (next < size) {
            next += text[next] == '\r' && next + 1 < size && text[next + 1] == '\n' ? 2 : 1;
        }
        line.next = next;
        pos = next;
        if (line.end == line.begin) {
            continue; // a comment
        }
        if (text[line.begin] == '[') {
            const QByteArrayView header = slice(text, line.begin + 1, line.end);
            const qsizetype close = header.indexOf(']');
            // Blanks and case do not matter, and a missing bracket is tolerated. A second
            // [General] further down switches the flag on again.
            inGeneral = (close < 0 ? header : header.first(close))
                            .trimmed()
                            .compare("general", Qt::CaseInsensitive) == 0;
            line.isSection = true;
        }
        line.inGeneral = inGeneral;
        lines.push_back(line);
    }
    return lines;
}

// Empty for a header, a line of another section or one without an equals sign. The key comes back
// as it stands in the file, with no escapes undone.
QByteArrayView keyOf(QByteArrayView text, const IniLine& line) {
    if (line.isSection || !line.inGeneral || line.equals < 0) {
        return {};
    }
    return slice(text, line.begin, line.equals).trimmed();
}

void appendEscape(QString& out, char code) {
    // The two tables run in step: the place of the code in the first gives the character in the
    // second. A code in neither adds nothing, so it vanishes along with its backslash.
    static constexpr char from[] = "abfnrtv\"?'\\";
    static constexpr char to[] = "\a\b\f\n\r\t\v\"?'\\";
    // strchr also finds the terminating zero, so a NUL code has to be excluded by hand.
    if (const char* at = std::strchr(from, code); at != nullptr && code != '\0') {
        out += QLatin1Char(to[at - from]);
    }
}

int digitValue(char c, int base) {
    const int value = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : 99;
    // The 99 for a non-digit lies above both bases in use, so it gives -1, just as '8' does in
    // base 8.
    return value < base ? value : -1;
}

// The text of a value as QSettings reads a string; nothing for a list (an
// unquoted comma) or a value of another type (@ByteArray(...), @Variant(...)).
std::optional<QString> decodeValue(QByteArrayView raw) {
    QString out;
    bool quoted = false;
    bool inQuotes = false;
    qsizetype keep = 0; // trailing blanks of an unquoted value go, up to here
    qsizetype i = 0;
    const qsizetype size = raw.size();
    const auto skipBlanks = [&] {
        while (i < size && (raw[i] == ' ' || raw[i] == '\t')) {
            ++i;
        }
        keep = out.size();
    };
    skipBlanks();
    while (i < size) {
        const char c = raw[i];
        if (c == '\\') {
            if (++i >= size) {
                break;
            }
            const char code = raw[i++];
            // An x announces hex digits that follow, while an octal digit is already the first
            // digit of its number; any other code is a line break or a single-character escape.
            const int base = code == 'x' ? 16 : digitValue(code, 8) >= 0 ? 8 : 0;
            if (base != 0) {
                char16_t unit = base == 8 ? static_cast<char16_t>(code - '0') : 0;
                bool any = base == 8;
                while (i < size && digitValue(raw[i], base) >= 0) {
                    // For \x41 this gives 4, then 4 * 16 + 1 = 65, the letter A. The number of
                    // digits is not limited, and the cast keeps the low 16 bits.
                    unit = static_cast<char16_t>(unit * base + digitValue(raw[i++], base));
                    any = true;
                }
                if (any) {
                    out += QChar(unit);
                }
            } else if (code == '\n' || code == '\r') {
                // An escaped line break joins two lines and adds nothing; two different break
                // characters in a row count as one break.
                if (i < size && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != code) {
                    ++i;
                }
            } else {
                appendEscape(out, code);
            }
            // What an escape produced, even a blank, is kept from the trimming at the end.
            keep = out.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                // Blanks after a closing quote are not part of the value, so "a" "b" decodes to
                // ab.
                skipBlanks();
            }
        } else if (c == ',' && !inQuotes) {
            return std::nullopt;
        } else {
            // Takes a whole run at once, so that a multi-byte UTF-8 character is not split; the
            // bytes that end a run are ASCII and cannot occur inside one. It starts at i + 1
            // because the current character, perhaps a quoted comma, belongs to the run.
            qsizetype j = i + 1;
            while (j < size && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',') {
                ++j;
            }
            out += QString::fromUtf8(raw.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted) {
        while (out.size() > keep && (out.endsWith(u' ') || out.endsWith(u'\t'))) {
            out.chop(1);
        }
    }
    if (out.startsWith(u'@') && out.endsWith(u')')) {
        if (out.startsWith(QLatin1String("@String("))) {
            // The prefix is eight characters long, so @String(ab) gives ab.
            return out.sliced(8).chopped(1);
        }
        for (const char* type : {"@ByteArray(", "@Variant(", "@DateTime(", "@Rect(", "@Size(",
                                 "@Point(", "@Invalid("}) {
            if (out.startsWith(QLatin1String(type))) {
                return std::nullopt;
            }
        }
    }
    // A doubled @ at the start stands for one literal @, the counterpart of what encodeString
    // writes.
    if (out.startsWith(QLatin1String("@@"))) {
        out.remove(0, 1);
    }
    return out;
}

// Quoted, so commas, semicolons and blanks need no care; a control character
// is a hex escape, and since the escape takes every hex digit after it, the
// quotes close and open again before one.
QByteArray encodeString(std::string_view value) {
    QByteArray out = "\"";
    // Without the second @ a text such as @Size(1) would be read back as a typed value and lost.
    if (value.starts_with('@')) {
        out += '@';
    }
    bool afterHex = false;
    for (const char c : value) {
        // Byte 1 followed by the letter b is written as \x1""b; without the quotes it would read
        // back as the single character \x1b.
        if (afterHex && digitValue(c, 16) >= 0) {
            out += "\"\"";
        }
        afterHex = false;
        // Plain char may be signed, and the bytes of a UTF-8 character would then compare as less
        // than 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x" + QByteArray::number(byte, 16);
            afterHex = true;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

// A replacement for the bytes from one offset up to another in the original text; equal offsets
// insert.
struct Edit {
    qsizetype from;
    qsizetype to;
    QByteArray replacement;
};

// The text with the changed keys' lines replaced, removed or added to
// [General]; every other byte stays.
QByteArray applyChanges(const QByteArray& text,
                        const std::map<std::string, std::optional<QByteArray>>& changes) {
    const std::vector<IniLine> lines = scanLines(text);
    std::vector<Edit> edits;
    QByteArray added;
    for (const auto& [key, encoded] : changes) {
        const QByteArrayView name(key.data(), static_cast<qsizetype>(key.size()));
        const QByteArray line = QByteArray(key.data(), static_cast<qsizetype>(key.size())) + '=' +
                                encoded.value_or(QByteArray());
        const IniLine* last = nullptr;
        for (const IniLine& candidate : lines) {
            if (keyOf(text, candidate) == name) {
                if (last != nullptr) {
                    // The last line of a key is the one that counts, so earlier duplicates go.
                    // Otherwise removing the key would bring an old value back.
                    edits.push_back({last->begin, last->next, {}});
                }
                last = &candidate;
            }
        }
        if (last == nullptr) {
            if (encoded) {
                added += line + '\n';
            }
        } else if (encoded) {
            // Stops at end, not next, so the line break and a trailing comment survive: a=true;x
            // set to false becomes a=false;x.
            edits.push_back({last->begin, last->end, line});
        } else {
            // A removal takes the whole line with its comment and line break.
            edits.push_back({last->begin, last->next, {}});
        }
    }
    if (!added.isEmpty()) {
        // At the end of the first stretch of [General], or a new section first.
        const auto first =
            std::ranges::find_if(lines, [](const IniLine& l) { return l.inGeneral; });
        if (first == lines.end()) {
            // The section goes to the front, with an empty line before any text that was there.
            edits.push_back({0, 0, "[General]\n" + added + (text.isEmpty() ? "" : "\n")});
        } else {
            auto last = first;
            while (std::next(last) != lines.end() && std::next(last)->inGeneral &&
                   !std::next(last)->isSection) {
                ++last;
            }
            // A last line without a break would run into the new key, turning a=1 and b=2 into
            // a=1b=2.
            const bool broken = last->next == text.size() && !text.endsWith('\n');
            edits.push_back({last->next, last->next, (broken ? "\n" : "") + added});
        }
    }
    // Working from the back to the front keeps the offsets of the edits still to come valid.
    std::ranges::sort(edits, [](const Edit& a, const Edit& b) { return a.from > b.from; });
    QByteArray result = text;
    for (const Edit& edit : edits) {
        result.replace(edit.from, edit.to - edit.from, edit.replacement);
    }
    return result;
}

// The generic location has no organisation or application name added by Qt, so the path does not
// depend on the names set on the application object.
QString userFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quillmere/Quillmere.conf");
}

} // namespace

QtSettingsStore::QtSettingsStore() : QtSettingsStore(userFileName()) {}

QtSettingsStore::QtSettingsStore(const QString& fileName) : fileName_(fileName) {
    const FileContents contents = readSettingsFile(fileName_);
    problem_ = problemWith(contents, fileName_);
    usable_ = problem_.isEmpty();
    // Unless the file was regular its bytes are empty here, so the loop finds nothing and the
    // store starts without values.
    for (const IniLine& line : scanLines(contents.bytes)) {
        const QByteArrayView key = keyOf(contents.bytes, line);
        if (key.isEmpty()) {
            continue;
        }
        // A later line of the same key wins, as in QSettings.
        const std::string name = key.toByteArray().toStdString();
        if (auto text = decodeValue(slice(contents.bytes, line.equals + 1, line.end))) {
            values_[name] = text->toStdString();
        } else {
            // A later line that is a list or another type still overrides the earlier one, whose
            // value must not show through.
            values_.erase(name);
        }
    }
}

QtSettingsStore::~QtSettingsStore() = default;

std::optional<std::string> QtSettingsStore::readString(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || booleanWord(it->second)) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<bool> QtSettingsStore::readBool(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : booleanWord(it->second);
}

void QtSettingsStore::writeString(const std::string& key, const std::string& value) {
    store(key, encodeString(value), value);
}

void QtSettingsStore::writeBool(const std::string& key, bool value) {
    const char* word = value ? "true" : "false";
    // Written without quotes, as QSettings writes a Boolean.
    store(key, QByteArray(word), word);
}

void QtSettingsStore::remove(const std::string& key) {
    store(key, std::nullopt, std::nullopt);
}

void QtSettingsStore::store(const std::string& key, std::optional<QByteArray> encoded,
                            std::optional<std::string> text) {
    // Done before saving, so readers see the new value even while writes are held or when the save
    // fails.
    if (text) {
        values_[key] = std::move(*text);
    } else {
        values_.erase(key);
    }
    // A newer change to the same key replaces the pending one. A removal stays as an entry holding
    // nullopt, because flush must still delete the line.
    unsaved_[key] = std::move(encoded);
    if (!isHoldingWrites()) {
        flush();
    }
}

void QtSettingsStore::flush() {
    // Read again: the user may have edited the file since the launch.
    const FileContents contents = readSettingsFile(fileName_);
    // Contents that could not be read in full must not be replaced; the changes stay pending.
    if (contents.kind != FileKind::regular && contents.kind != FileKind::missing) {
        return;
    }
    const QByteArray text = applyChanges(contents.bytes, unsaved_);
    // QSaveFile does not create directories, and on a first run this one may not exist.
    if (!QDir().mkpath(QFileInfo(fileName_).absolutePath())) {
        return;
    }
    QSaveFile file(fileName_);
    // The text goes to a temporary file that replaces the real one only at commit, so a failed or
    // short write leaves the old settings whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        return;
    }
    // Reached only after the commit; clearing earlier would lose the changes when a save fails.
    unsaved_.clear();
}

} // namespace quillmere
