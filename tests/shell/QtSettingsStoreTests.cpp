/*
 * Runs QtSettingsStore against real files in temporary directories and compares what it reads,
 * what it reports and the exact bytes it leaves behind. The helpers put a file, FIFO, socket or
 * directory at the settings path, and a second reader, QSettings itself, serves as the reference
 * for how a line is to be understood. Data functions build the rows, and the test of the same name
 * fetches them by column name. Many tests open a second store on the same path, since the first
 * one also answers from memory and would not prove that a value reached the file. One test drives
 * the whole model on top of the store, with fakes for the other services.
 */
#include "ShellTestSupport.h"
#include "engine/QuillmereScreen.h"
#include "platform/qt/QtSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace quillmere::test {

namespace {

// A display identifier in the form the oldest settings files hold.
std::string storedLegacyID() {
    return fake::legacyIdentifier(fake::makeScreen({0, 0, 1920, 1080}, 1));
}

// QVERIFY leaves only the function it stands in, so a failed open marks the test as failed but the
// caller goes on to its next line.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty file; tests that must tell
// them apart check for existence as well.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What stands at the settings file's place before the launch.
enum class Place { file, fifo, socket, directory };

// Makes nothing for a plain file, because the caller writes its content afterwards. The other
// kinds are created here, and false means the row cannot be set up.
bool makePlace(Place place, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    switch (place) {
    case Place::file:
        return true;
    case Place::fifo:
        return mkfifo(name.constData(), 0600) == 0;
    case Place::directory:
        return QDir().mkpath(path);
    case Place::socket: {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must be shorter than sun_path, not just fit it: the address starts zeroed, and
        // the byte left over ends the path.
        if (fd < 0 || name.size() >= qsizetype(sizeof address.sun_path)) {
            return false;
        }
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // Closing the descriptor does not remove the name that bind created, so a socket without a
        // listener stays at the path.
        close(fd);
        return bound;
    }
    }
    return false;
}

QString describePlace(const QString& path) {
    struct stat info {};
    // lstat looks at the entry itself and does not follow a link, so the answer tells what stands
    // at this very path.
    if (lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return QStringLiteral("nothing");
    }
    return S_ISFIFO(info.st_mode)   ? QStringLiteral("fifo")
           : S_ISSOCK(info.st_mode) ? QStringLiteral("socket")
           : S_ISDIR(info.st_mode)  ? QStringLiteral("directory")
                                    : QStringLiteral("file");
}

// Should the store block on a FIFO, this feeds it a file that turns the guard
// on, so the row fails where it would otherwise hang.
class FifoUnblocker {
public:
    // The path is encoded into a copy the thread owns. The thread then waits up to three seconds
    // to be told that the store has opened, and steps in only if that time runs out.
    explicit FifoUnblocker(const QString& path)
        : thread_([this, name = QFile::encodeName(path)] {
              std::unique_lock lock(mutex_);
              // The predicate is checked before waiting too, so a finish signalled before the
              // thread gets here is not missed. True means finished, false means the time ran out.
              if (done_.wait_for(lock, std::chrono::seconds(3), [this] { return finished_; })) {
                  return;
              }
              // Set before the FIFO is opened, so a store released by that open returns to a test
              // that already sees blocked() as true.
              blocked_ = true;
              // Opening for reading and writing does not wait for a peer on Linux, and it gives a
              // blocked reader the writer it is waiting for.
              const int fd = open(name.constData(), O_RDWR | O_NONBLOCK);
              if (fd >= 0) {
                  static constexpr char text[] = "[General]\nisQuillmereEnabled=true\n";
                  // The terminating zero of the literal is left out, so the reader gets settings
                  // text only.
                  [[maybe_unused]] const auto written = write(fd, text, sizeof text - 1);
                  // With the last writer gone the reader meets the end of the file and can return.
                  close(fd);
              }
          }) {}
    ~FifoUnblocker() {
        {
            // The flag changes under the mutex, so the change cannot slip in between the thread's
            // check and its wait. The lock is released before the join, since the waiting thread
            // needs the mutex to wake up.
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        // The thread uses the members of this object, so it must have ended before they are
        // destroyed.
        thread_.join();
    }
    bool blocked() const { return blocked_; }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    // Atomic because the test reads it without the mutex while the thread may still be running.
    std::atomic<bool> blocked_ = false;
    // Declared last, since members are initialised in this order: the thread starts running at
    // once and uses the mutex, the condition and both flags.
    std::thread thread_;
};

// How QSettings itself reads a value: the reference for what the store reads.
std::optional<std::string> readByQSettings(const QString& path, const QString& key) {
    const QVariant value = QSettings(path, QSettings::IniFormat).value(key);
    // A list or an absent key does not come back as a QString and gives nothing. The texts true
    // and false are left out as well, because the store treats them as booleans and readString
    // gives nothing for them.
    if (value.typeId() != QMetaType::QString || value.toString() == QLatin1String("true") ||
        value.toString() == QLatin1String("false")) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

// Valid settings text that ends just past the size limit. It starts with a setting turned on, so a
// store that read it despite its size would report true where the row expects nothing.
const QByteArray oversize = [] {
    QByteArray text = "[General]\nisQuillmereEnabled=true\n";
    // Runs while the size is at most the limit, so the result is larger than the limit by no more
    // than one padding line.
    while (text.size() <= QtSettingsStore::largestFile) {
        text += "; padding padding padding padding padding padding padding padding\n";
    }
    return text;
}();

// A value as the settings file quotes it.
QByteArray quotedValue(const std::string& value) {
    // Backslashes are doubled first. The other way round, the backslash put before a quote would
    // be doubled too: a"b has to become "a\"b", not "a\\"b".
    return "\"" + QByteArray::fromStdString(value).replace("\\", "\\\\").replace("\"", "\\\"") +
           "\"";
}

} // namespace

// Each test makes its own temporary directory, so no settings file passes from one test or row to
// another.
class QtSettingsStoreTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesReadBackWithTheirTypes_data() {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("same store") << false;
        QTest::newRow("from the file") << true;
    }
    void valuesReadBackWithTheirTypes() {
        QFETCH(bool, reopen);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillmere.conf");
        const std::string legacyID = storedLegacyID();
        auto store = std::make_unique<QtSettingsStore>(path);
        store->writeBool("isQuillmereEnabled", true);
        store->writeBool("hidesDockOnAllDisplays", false);
        store->writeString("selectedDisplayID", legacyID);
        // Packs characters with a meaning in the INI format into one value: a leading @, a comma,
        // a semicolon, a hash and a backslash, along with text outside ASCII.
        store->writeString("odd", "@Variant(1), a; b # c \\ 中文");
        store->writeString("gone", "x");
        store->remove("gone");
        QVERIFY(store->isSaved());
        if (reopen) {
            // The new store is built before the old one is destroyed, so it sees only what the
            // writes themselves put in the file, not something saved on destruction.
            store = std::make_unique<QtSettingsStore>(path);
        }
        QCOMPARE(store->readBool("isQuillmereEnabled"), std::optional<bool>(true));
        QCOMPARE(store->readBool("hidesDockOnAllDisplays"), std::optional<bool>(false));
        QCOMPARE(store->readString("selectedDisplayID"), std::optional<std::string>(legacyID));
        QCOMPARE(store->readString("odd"),
                 std::optional<std::string>("@Variant(1), a; b # c \\ 中文"));
        // Values of the other kind, and absent keys, read as nothing.
        QCOMPARE(store->readString("isQuillmereEnabled"), std::nullopt);
        // A stored string is not turned into a boolean, so a caller can tell a setting of the
        // wrong kind from one that is false.
        QCOMPARE(store->readBool("selectedDisplayID"), std::nullopt);
        QCOMPARE(store->readString("gone"), std::nullopt);
        QCOMPARE(store->readBool("never"), std::nullopt);
    }

    void handWrittenValuesOfOtherKindsReadAsNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillmere.conf");
        // An unquoted comma makes a list, 1 is neither true nor false, and @Variant holds a
        // serialised value. None of them is converted to the kind asked for.
        writeFile(path, "[General]\nappLanguage=chinese, english\nisQuillmereEnabled=1\n"
                        "hidesDockOnAllDisplays=@Variant(\\0\\0\\0\\x1\\x1)\n");
        QtSettingsStore store(path);
        QCOMPARE(store.readString("appLanguage"), std::nullopt);
        QCOMPARE(store.readBool("isQuillmereEnabled"), std::nullopt);
        QCOMPARE(store.readString("hidesDockOnAllDisplays"), std::nullopt);
    }

    void aDamagedFileIsRewrittenWithWhatCouldBeRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillmere.conf");
        const QByteArray damaged =
            "[General]\nappLanguage=chinese\n[broken\nisQuillmereEnabled=true\n";
        writeFile(path, damaged);
        QtSettingsStore store(path);
        // A header without its closing bracket does not make the store hold back its writes,
        // unlike a path it cannot read at all.
        QVERIFY(!store.isHoldingWrites());
        QCOMPARE(store.readString("appLanguage"), std::optional<std::string>("chinese"));
        store.writeString("temporaryUnlockModifier", "shift");
        QVERIFY(store.isSaved());
        // A fresh store has nothing in memory, so what it returns was read from the rewritten
        // file.
        QtSettingsStore reread(path);
        QCOMPARE(reread.readString("temporaryUnlockModifier"), std::optional<std::string>("shift"));
        // So does what could not.
        QVERIFY(readFile(path).contains("\n[broken\nisQuillmereEnabled=true\n"));
        // What could be read survives the rewrite.
        QCOMPARE(reread.readString("appLanguage"), std::optional<std::string>("chinese"));
        // The damaged part held this key as true. The value written now has to be the one the next
        // store finds.
        store.writeBool("isQuillmereEnabled", false);
        QCOMPARE(QtSettingsStore(path).readBool("isQuillmereEnabled"), std::optional<bool>(false));
    }

    void anUnreadableFileReadsAsDefaults() {
        QTemporaryDir dir;
        // A directory where the file should be: nothing can read or replace it.
        const QString path = dir.filePath("Quillmere.conf");
        QVERIFY(QDir().mkpath(path));
        QtSettingsStore store(path);
        QVERIFY(store.isHoldingWrites());
        QCOMPARE(store.readString("appLanguage"), std::nullopt);
        store.writeString("appLanguage", "english");
        // The value is kept in memory although it cannot be saved, so the setting still works for
        // the rest of the run; isSaved reports the difference.
        QCOMPARE(store.readString("appLanguage"), std::optional<std::string>("english"));
        QVERIFY(!store.isSaved());
    }

    void aFailedWriteIsKeptAndTriedAgain() {
        QTemporaryDir dir;
        // The file's directory cannot be made: a plain file stands in its way.
        writeFile(dir.filePath("blocked"), "");
        const QString path = dir.filePath("blocked/Quillmere.conf");
        QtSettingsStore store(path);
        // A missing file is no reason to hold writes, so the store does try to write here and
        // fails, in contrast to the directory in the test above.
        QVERIFY(!store.isHoldingWrites());
        store.writeBool("isQuillmereEnabled", true);
        QVERIFY(!store.isSaved());
        QCOMPARE(store.readBool("isQuillmereEnabled"), std::optional<bool>(true));
        // Removing the plain file clears the way, and the store can now make the directory in its
        // place.
        QVERIFY(QFile::remove(dir.filePath("blocked")));
        // Writing another key is what sets off the second attempt, and it has to carry the earlier
        // unsaved value along. The reread below looks for both.
        store.writeString("appLanguage", "chinese");
        QVERIFY(store.isSaved());
        QtSettingsStore reread(path);
        QCOMPARE(reread.readBool("isQuillmereEnabled"), std::optional<bool>(true));
        QCOMPARE(reread.readString("appLanguage"), std::optional<std::string>("chinese"));
    }

    // Each row: what lies at the settings file's place, what a launch reads,
    // and what the file holds after the launch's write and a change of the user.
    void settingsFiles_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("staleLock");
        QTest::addColumn<std::optional<bool>>("enabled");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QByteArray>("afterWrites"); // empty: unchanged

        // Mixes lines the store understands with lines it must leave alone. The @ByteArray value
        // does not read as a string, so the launch's write replaces it, while appLanguage under
        // [Other] is a different key from the one in [General].
        const QByteArray notOurs =
            "; written by hand\n"
            "[General]\n"
            "isQuillmereEnabled=true\n"
            "selectedDisplayID=@ByteArray(x)\n"
            "# not a comment to QSettings\n"
            "someoneElse=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x10QFooUnknownType)\n"
            "list = a, b ; trailing\n"
            "\n"
            "[Other]\n"
            "appLanguage=kept\n";
        QTest::newRow("a FIFO: nothing read, never opened to block, left a FIFO")
            << Place::fifo << QByteArray() << false << std::optional<bool>()
            << "is not a regular file" << QByteArray();
        QTest::newRow("a socket: nothing read, left a socket")
            << Place::socket << QByteArray() << false << std::optional<bool>()
            << "is not a regular file" << QByteArray();
        QTest::newRow("a directory: nothing read, left a directory")
            << Place::directory << QByteArray() << false << std::optional<bool>()
            << "is not a regular file" << QByteArray();
        QTest::newRow("over 1 MB: nothing read, never written")
            << Place::file << oversize << false << std::optional<bool>() << "is larger than 1 MB"
            << QByteArray();
        // The new key goes at the end of [General], before the blank line and the next header. Put
        // after [Other], it would belong to that section.
        QTest::newRow("wrong types and foreign keys: read what is ours, change only our lines")
            << Place::file << notOurs << false << std::optional<bool>(true) << QString()
            << QByteArray(notOurs)
                   .replace("selectedDisplayID=@ByteArray(x)", "selectedDisplayID=\"B\"")
                   .replace("\n\n[Other]", "\nappLanguage=\"chinese\"\n\n[Other]");
        // The original has no newline at its end, and the expected bytes have none either: the old
        // text is kept to the byte.
        QTest::newRow("no [General]: one added in front, the rest kept")
            << Place::file << QByteArray("[Other]\nx=1") << false << std::optional<bool>()
            << QString()
            << QByteArray("[General]\nselectedDisplayID=\"B\"\nappLanguage=\"chinese\"\n\n"
                          "[Other]\nx=1");
        // Found by fuzz/settings_file: a line added after these was read as
        // part of the open value, so the setting was lost at the next launch.
        const QByteArray added = "selectedDisplayID=\"B\"\nappLanguage=\"chinese\"\n";
        // Four ways to leave the last value open: a quote that is not closed, and a backslash
        // before a line feed, before a carriage return or at the very end.
        for (const char* end :
             {"name=\"open to the end\n", "name=a\\\n", "name=a\\\r", "name=a\\"}) {
            // The expected bytes put the new lines above the [General] header, out of reach of the
            // open value. QSettings counts keys ahead of the first header as part of the general
            // group.
            const QByteArray open = QByteArray("[General]\nisQuillmereEnabled=true\n") + end;
            // Percent encoding keeps the row names printable and distinct, as the endings differ
            // mainly in control characters: a line feed shows as %0A and a backslash as %5C.
            QTest::newRow(
                qPrintable(QStringLiteral("ending in %1: new keys in front, the rest kept")
                               .arg(QString::fromLatin1(QByteArray(end).toPercentEncoding()))))
                << Place::file << open << false << std::optional<bool>(true) << QString()
                << added + open;
        }
        QTest::newRow("a stale lock file: written at once, the lock left as it is")
            << Place::file << QByteArray("[General]\nisQuillmereEnabled=false\n") << true
            << std::optional<bool>(false) << QString()
            << QByteArray("[General]\nisQuillmereEnabled=false\nselectedDisplayID=\"B\"\n"
                          "appLanguage=\"chinese\"\n");
    }
    void settingsFiles() {
        QFETCH(Place, place);
        QFETCH(QByteArray, content);
        QFETCH(bool, staleLock);
        QFETCH(std::optional<bool>, enabled);
        QFETCH(QString, problem);
        QFETCH(QByteArray, afterWrites);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillmere.conf");
        QVERIFY(makePlace(place, path));
        if (place == Place::file) {
            writeFile(path, content);
        }
        const QString lock = path + ".lock";
        if (staleLock) {
            writeFile(lock, "");
        }
        // Noted before the store exists and compared after each write, because a save that
        // replaces the entry by renaming would turn a FIFO or socket into a plain file.
        const QString kind = describePlace(path);

        // Optional, so that the store can be built inside the block below and outlive the
        // unblocker, which is needed only while the file is being opened.
        std::optional<QtSettingsStore> store;
        {
            const FifoUnblocker unblocker(path);
            store.emplace(path);
            // Checked inside the block, while the unblocker still exists. If this returns early,
            // its destructor still ends the thread.
            QVERIFY2(!unblocker.blocked(), "opening the settings file blocked");
        }
        QCOMPARE(store->readBool("isQuillmereEnabled"), enabled);
        QCOMPARE(store->readString("selectedDisplayID"), std::nullopt);
        QVERIFY2(store->problem().contains(problem), qPrintable(store->problem()));
        // Every string contains the empty one, so the check above passes for rows that expect no
        // problem whatever the store reports. This one makes sure that it reports none.
        QCOMPARE(store->problem().isEmpty(), problem.isEmpty());

        // The launch's own write, for a value it could not read.
        store->writeString("selectedDisplayID", "B");
        QCOMPARE(describePlace(path), kind);
        store->writeString("appLanguage", "chinese");
        // Holds for the rows that are never written too: the store answers from memory.
        QCOMPARE(store->readString("appLanguage"), std::optional<std::string>("chinese"));
        QCOMPARE(describePlace(path), kind);
        // An empty afterWrites stands for both an unchanged file and a store that admits its
        // values are not saved.
        QCOMPARE(store->isSaved(), !afterWrites.isEmpty());
        if (place == Place::file) {
            QCOMPARE(readFile(path), afterWrites.isEmpty() ? content : afterWrites);
        }
        if (staleLock) {
            QVERIFY2(QFileInfo::exists(lock), "the lock file was taken over");
        }
    }

    // A launch with the real store: the model's first look at the displays
    // stores the default display, or the current identifier of a display
    // stored under an older one, and every other line of the file stays.
    void theFirstRefreshStoresTheDisplaysCurrentIdentifier_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected"); // empty: unchanged
        const auto screens = twoScreens();
        // These lines before and after the selected display must come through byte for byte, so a
        // changed row differs from its content in one line only.
        const QByteArray notes = "; my notes\n[General]\nisQuillmereEnabled=false\n";
        const QByteArray after = "\n[Other]\nkept=yes\n";
        const auto holding = [&](const QByteArray& selected) {
            return notes + "selectedDisplayID=" + selected + after;
        };
        const QByteArray right = quotedValue(rightDisplayID);
        QTest::newRow("no file: the display that is not the main one")
            << false << QByteArray()
            << "[General]\nselectedDisplayID=" + quotedValue(leftDisplayID) + "\n";
        QTest::newRow("the older identifier form: replaced by the current one")
            << true << holding(quotedValue(fake::legacyIdentifier(screens[1]))) << holding(right);
        // The number stands in the file without quotes, yet the same identifier is expected as for
        // the older form in the row above.
        QTest::newRow("the display number: replaced by the current identifier")
            << true << holding("2") << holding(right);
        QTest::newRow("the current identifier: no write") << true << holding(right) << QByteArray();
        // The choice is kept instead of falling back to a connected display, so it is still there
        // when that display returns.
        QTest::newRow("a display not connected: kept as it is")
            << true << holding("\"GONE\"") << QByteArray();
        QTest::newRow("an oversized file: untouched") << true << oversize << QByteArray();
    }
    void theFirstRefreshStoresTheDisplaysCurrentIdentifier() {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        // The subdirectory is made only for rows that start with a file. In the first row the
        // store has to create it before it can write.
        const QString path = dir.filePath("Quillmere/Quillmere.conf");
        if (exists) {
            QVERIFY(QDir().mkpath(dir.filePath("Quillmere")));
            writeFile(path, content);
        }
        ModelFixture f;
        QtSettingsStore store(path);
        // The real store takes its place among fake services. The fixture and the store are
        // declared before the model, so they outlive it.
        platform::Platform services{f.fake.queue, f.fake.taps,      f.fake.displays,
                                    f.fake.dock,  f.fake.trust,     f.fake.opener,
                                    store,        f.fake.languages, f.fake.loginItem};
        auto guide = QuillmerePermissionGuideWindowController::create(services, f.guides);
        auto permission = QuillmereAccessibilityPermission::create(services, f.alerts, guide);
        auto model = QuillmereModel::create(services, *permission);
        model->refreshDisplays();
        // The file must be there if the row started with one or expects a write; a row with
        // neither would require that none is made.
        QCOMPARE(QFileInfo::exists(path), exists || !expected.isEmpty());
        if (exists || !expected.isEmpty()) {
            QCOMPARE(readFile(path), expected.isEmpty() ? content : expected);
        }
    }

    // QSettings wrote the files of earlier versions: the store reads each line
    // as it does.
    void readsLinesAsQSettingsDoes_data() {
        QTest::addColumn<QByteArray>("line");
        // No expected values are listed, since the test asks QSettings for them. The lines cover
        // spaces, quotes, lists, comments, escapes, @ forms, continued lines, repeated keys and
        // section headers.
        const char* lines[] = {
            "v=plain",
            "v=  spaced out  ",
            "v=\"  quoted spaces  \"",
            "v=a, b",
            "v=\"a, b\"",
            "v=x ; a comment",
            "v=\"x ; not a comment\"",
            "v=\"one\" \"two\"",
            "v=tab\\there\\nnew line \\\"q\\\" \\\\ \\a\\?",
            "v=hex \\x41\\x4e2d octal \\101\\0",
            "v=dangling \\",
            "v=\\q skipped",
            "v=@@at sign",
            "v=@ByteArray(x)",
            "v=@Variant(\\0\\0\\0\\x1\\x1)",
            "v=@String(x)",
            "v=@String(x",
            "v=@Unknown(x)",
            "v=@",
            "v=",
            "v=\"\"",
            "v=\"unterminated",
            "v=中文 and ünïcödé",
            "v=a=b=c",
            "v=\"line\nbreak in quotes\"",
            "v=continued \\\nline",
            " v = padded key ",
            "v=first\nv=second",
            "[general]\nv=lower-case section",
            "[Other]\nv=elsewhere",
            "[broken\nv=after a broken section",
        };
        // The line is also the name of its row, so a failure shows the text that was misread.
        for (const char* line : lines) {
            QTest::newRow(line) << QByteArray(line);
        }
        const QByteArray legacy = QByteArray::fromStdString(storedLegacyID());
        QTest::newRow("a display identifier in quotes")
            << "v=\"" + QByteArray(legacy).replace("\"", "\\\"") + "\"";
    }
    void readsLinesAsQSettingsDoes() {
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillmere.conf");
        // Each line goes under a [General] header. Those that bring their own header leave that
        // section empty and show where QSettings then looks for v.
        writeFile(path, "[General]\n" + line + "\n");
        // Both sides read the same file, and nothing against nothing counts as agreement: a list
        // has to be no string for the store as well.
        QCOMPARE(QtSettingsStore(path).readString("v"), readByQSettings(path, "v"));
    }

    // And QSettings (an earlier version) reads what the store writes.
    void writesValuesQSettingsReads() {
        // Some literals are split because C++ would read \x01f as one escape. The split keeps a
        // hex digit right after a control character, where an escape in the file could swallow it
        // as well. The value with a zero byte gives its length, 12, since without it the string
        // would end after four characters.
        const std::string values[] = {
            "plain",
            "",
            "  spaced  ",
            "a, b; c = d # e",
            "\"quoted\" and \\backslash\\",
            "@at sign",
            "@@two",
            "@ByteArray(x)",
            std::string("controls \x01"
                        "f\x1b\x7f"
                        "7\t\n\r end"),
            std::string("nul \0 inside", 12),
            "中文 ünïcödé",
            storedLegacyID(),
            // Found by fuzz/settings_file: a byte order mark after an escape
            // or a quote was read as nothing.
            "\xef\xbb\xbf" "a mark first",
            "a tab\t\xef\xbb\xbf then a mark",
        };
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillmere.conf");
        // One store writes all the values to the same key, so each write must replace the line of
        // the one before, whatever characters that held.
        QtSettingsStore store(path);
        for (const std::string& value : values) {
            store.writeString("v", value);
            QVERIFY(store.isSaved());
            // The store's own reader is checked next to QSettings, as a mistake shared by its
            // writer and reader would pass if only the store were asked.
            QCOMPARE(readByQSettings(path, "v"), std::optional<std::string>(value));
            QCOMPARE(QtSettingsStore(path).readString("v"), std::optional<std::string>(value));
        }
        store.writeBool("b", true);
        // Asks QSettings directly, because readByQSettings gives nothing for the text true.
        QCOMPARE(QSettings(path, QSettings::IniFormat).value("b").toBool(), true);
        store.remove("v");
        // Looks in the file, not in the store: the key has to be gone for other readers too.
        QVERIFY(!QSettings(path, QSettings::IniFormat).contains("v"));
    }
};

namespace {
// Initialising this constant is what registers the class at start-up. The unnamed namespace keeps
// the name local, so other test files can use the same one.
const bool registered = registerTest<QtSettingsStoreTests>();
}

} // namespace quillmere::test

#include "QtSettingsStoreTests.moc"
