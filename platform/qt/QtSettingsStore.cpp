/*
 * Reads the settings file once at construction and answers all reads from memory. Each change
 * updates that memory first, then is queued and merged into a fresh read of the file. If the file
 * was unusable at construction, changes last only for the run. Otherwise a failed write leaves its
 * changes queued, and the next change retries them all together.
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

// Only these exact lowercase spellings are Booleans; "True" or "1" stays text.
std::optional<bool> booleanWord(std::string_view text) {
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

// A missing file is no problem: the store starts empty and the first write creates it. The last
// three kinds keep the store from writing.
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
    const int fd =
        open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        contents.error = errno;
        // ENOTDIR means a parent in the path is not a directory, so the file cannot exist. ENXIO
        // is what opening a socket gives.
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
        // The spare byte lets the end of an unchanged file show without growing the buffer: 100
        // bytes go into a buffer of 101, and the next read returns 0. It also keeps the size above
        // zero, so doubling works for an empty file.
        contents.bytes.resize(std::min<qsizetype>(info.st_size + 1, most));
        qsizetype length = 0;
        while (true) {
            if (length == contents.bytes.size()) {
                // The buffer is full at one byte past the limit, which is enough to know the file
                // is too large.
                if (length == most) {
                    break;
                }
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
        // Cuts the unfilled tail, or drops everything after a read error so that no partial
        // settings are parsed.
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

// An empty result means the file may be used; the constructor relies on this.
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
    // The bytes are empty for every kind except a regular file, so an unusable file gives an empty
    // store.
    values_ = SettingsText::readValues(contents.bytes);
}

QtSettingsStore::~QtSettingsStore() = default;

std::optional<std::string> QtSettingsStore::readString(const std::string& key) const {
    const auto it = values_.find(key);
    // A value spelled true or false belongs to readBool, even if writeString stored it.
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
    // The encoded form goes to the file, the plain one to later reads.
    store(key, SettingsText::encodeString(value), value);
}

void QtSettingsStore::writeBool(const std::string& key, bool value) {
    const char* word = value ? "true" : "false";
    store(key, QByteArray(word), word);
}

void QtSettingsStore::remove(const std::string& key) {
    store(key, std::nullopt, std::nullopt);
}

void QtSettingsStore::store(const std::string& key, std::optional<QByteArray> encoded,
                            std::optional<std::string> text) {
    if (text) {
        values_[key] = std::move(*text);
    } else {
        values_.erase(key);
    }
    // A removal stays queued as a key without a value, so that its line is taken out of the file.
    // A later change to the same key replaces the queued one.
    unsaved_[key] = std::move(encoded);
    if (!isHoldingWrites()) {
        flush();
    }
}

void QtSettingsStore::flush() {
    // Read again: the user may have edited the file since the launch.
    const FileContents contents = readSettingsFile(fileName_);
    // The path may have become unusable since construction. The changes stay queued, and the next
    // one checks the file again.
    if (contents.kind != FileKind::regular && contents.kind != FileKind::missing) {
        return;
    }
    // Only the queued keys are merged. The user's other edits survive in the file, but values_
    // does not pick them up during this run.
    const QByteArray text = SettingsText::applyChanges(contents.bytes, unsaved_);
    if (!QDir().mkpath(QFileInfo(fileName_).absolutePath())) {
        return;
    }
    QSaveFile file(fileName_);
    // Nothing replaces the old file until commit() succeeds; an early return discards the
    // temporary one.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        return;
    }
    // Reached only after the commit, so isSaved() stays false while anything is outstanding.
    unsaved_.clear();
}

} // namespace quillmere
