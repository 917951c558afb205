// The settings file, as a user or another version may have left it: read,
// changed as the program changes it, read again. The changed keys read back
// as written (by Quillmere and by QSettings, which wrote the file in earlier
// versions), the others as before, and every line not changed stays byte for
// byte.
#include "FuzzTarget.h"
#include "platform/qt/SettingsText.h"

#include <QDateTime>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>

using quillmere::fuzz::check;
namespace text = quillmere::SettingsText;

namespace {

// The program's own keys, and a few other plain words.
constexpr const char* keys[] = {"selectedDisplayID",
                                "isQuillmereEnabled",
                                "hidesDockOnAllDisplays",
                                "appLanguage",
                                "temporaryUnlockModifier",
                                "a",
                                "General",
                                "x1"};

bool isUtf8(const std::string& value) {
    return QString::fromUtf8(value.data(), qsizetype(value.size())).toUtf8() ==
           QByteArray(value.data(), qsizetype(value.size()));
}

// What QSettings reads for each key from the text.
std::map<std::string, QString> settingsValues(const QByteArray& content,
                                              const text::Changes& changes) {
    // In memory where it can be: the file is made and read at every input.
    static const auto directory = std::make_unique<QTemporaryDir>(
        QDir(QStringLiteral("/dev/shm")).exists()
            ? QStringLiteral("/dev/shm/quillmere-fuzz-XXXXXX")
            : QDir::tempPath() + QStringLiteral("/quillmere-fuzz-XXXXXX"));
    // QSettings keeps what it read of a file until its size or time changes:
    // a time of its own for each input.
    static qint64 count = 0;
    const QString path = directory->filePath(QStringLiteral("Quillmere.conf"));
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(content) == content.size() && file.flush() &&
              file.setFileTime(QDateTime::fromMSecsSinceEpoch(++count * 1000),
                               QFileDevice::FileModificationTime),
          "the file is written");
    file.close();
    std::map<std::string, QString> values;
    {
        const QSettings settings(path, QSettings::IniFormat);
        for (const auto& [key, encoded] : changes) {
            values[key] = settings.value(QLatin1String(key.c_str())).toString();
        }
    }
    return values;
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string original = input.ConsumeRandomLengthString(4096);
    const QByteArray before(original.data(), qsizetype(original.size()));

    text::Changes changes;
    std::map<std::string, std::string> expected = text::readValues(before);
    const int count = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) {
        const std::string key =
            keys[input.ConsumeIntegralInRange<std::size_t>(0, std::size(keys) - 1)];
        if (input.ConsumeBool()) {
            changes[key] = std::nullopt;
            expected.erase(key);
            continue;
        }
        std::string value = input.ConsumeRandomLengthString(64);
        if (!isUtf8(value) || value.find('\0') != std::string::npos) {
            value = "display";
        }
        changes[key] = text::encodeString(value);
        expected[key] = value;
    }

    const QByteArray after = text::applyChanges(before, changes);
    if (text::readValues(after) != expected) {
        // What differs, beside the input libFuzzer saves.
        std::fprintf(stderr, "before:\n%s\nafter:\n%s\n", before.constData(), after.constData());
        for (const auto& [key, value] : text::readValues(after)) {
            std::fprintf(stderr, "read %s=[%s] expected [%s]\n", key.c_str(), value.c_str(),
                         expected.contains(key) ? expected[key].c_str() : "(none)");
        }
    }
    check(text::readValues(after) == expected,
          "the changed keys read as written, the others as before");
    check(text::applyChanges(after, changes) == after,
          "writing the same values again changes nothing");

    // Every line of another key, a section or a line that does not parse is still there, in order.
    qsizetype from = 0;
    for (const text::Line& line : text::lines(before)) {
        if (!line.key.isEmpty() && changes.contains(line.key.toStdString())) {
            continue;
        }
        const QByteArrayView bytes =
            QByteArrayView(before).sliced(line.begin, line.next - line.begin);
        const qsizetype at = QByteArrayView(after).sliced(from).indexOf(bytes);
        check(at >= 0, "an untouched line stays byte for byte");
        from += at + bytes.size();
    }

    if (!changes.empty()) {
        const auto read = settingsValues(after, changes);
        for (const auto& [key, encoded] : changes) {
            if (encoded && read.at(key) != QString::fromStdString(expected[key])) {
                std::fprintf(stderr, "QSettings read %s=[%s] expected [%s] from\n%s\n", key.c_str(),
                             qPrintable(read.at(key)), expected[key].c_str(), after.constData());
            }
            check(!encoded || read.at(key) == QString::fromStdString(expected[key]),
                  "QSettings reads a changed key as written");
        }
    }
    return 0;
}
