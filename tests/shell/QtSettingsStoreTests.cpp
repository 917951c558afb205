#include "ShellTestSupport.h"
#include "platform/qt/QtSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace quillmere::test {

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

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
        const std::string legacyID =
            R"(Optional(1)-1920.0-1080.0-Optional(8)-Optional("NSCalibratedRGBColorSpace"))";
        auto store = std::make_unique<QtSettingsStore>(path);
        store->writeBool("isQuillmereEnabled", true);
        store->writeBool("hidesDockOnAllDisplays", false);
        store->writeString("selectedDisplayID", legacyID);
        store->writeString("odd", "@Variant(1), a; b # c \\ 中文");
        store->writeString("gone", "x");
        store->remove("gone");
        QVERIFY(store->isSaved());
        if (reopen) {
            store = std::make_unique<QtSettingsStore>(path);
        }
        QCOMPARE(store->readBool("isQuillmereEnabled"), std::optional<bool>(true));
        QCOMPARE(store->readBool("hidesDockOnAllDisplays"), std::optional<bool>(false));
        QCOMPARE(store->readString("selectedDisplayID"), std::optional<std::string>(legacyID));
        QCOMPARE(store->readString("odd"),
                 std::optional<std::string>("@Variant(1), a; b # c \\ 中文"));
        // Values of the other kind, and absent keys, read as nothing.
        QCOMPARE(store->readString("isQuillmereEnabled"), std::nullopt);
        QCOMPARE(store->readBool("selectedDisplayID"), std::nullopt);
        QCOMPARE(store->readString("gone"), std::nullopt);
        QCOMPARE(store->readBool("never"), std::nullopt);
    }

    void handWrittenValuesOfOtherKindsReadAsNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillmere.conf");
        writeFile(path, "[General]\nappLanguage=chinese, english\nisQuillmereEnabled=1\n"
                        "hidesDockOnAllDisplays=@Variant(\\0\\0\\0\\x1\\x1)\n");
        QtSettingsStore store(path);
        QCOMPARE(store.readString("appLanguage"), std::nullopt);
        QCOMPARE(store.readBool("isQuillmereEnabled"), std::nullopt);
        QCOMPARE(store.readString("hidesDockOnAllDisplays"), std::nullopt);
    }

    void aDamagedFileIsLeftAloneUntilTheUserChangesASetting() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillmere.conf");
        const QByteArray damaged =
            "[General]\nappLanguage=chinese\n[broken\nisQuillmereEnabled=true\n";
        writeFile(path, damaged);
        {
            QtSettingsStore store(path);
            QVERIFY(store.isHoldingWrites());
            QCOMPARE(store.readString("appLanguage"), std::optional<std::string>("chinese"));
            // The program's own writes (a default display) stay in memory.
            store.writeString("selectedDisplayID", "A");
            QCOMPARE(store.readString("selectedDisplayID"), std::optional<std::string>("A"));
            QCOMPARE(readFile(path), damaged);
        }
        // Nothing was written at the end either.
        QCOMPARE(readFile(path), damaged);
    }

    void aDamagedFileIsRewrittenWithWhatCouldBeRead() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Quillmere.conf");
        const QByteArray damaged =
            "[General]\nappLanguage=chinese\n[broken\nisQuillmereEnabled=true\n";
        writeFile(path, damaged);
        QtSettingsStore store(path);
        store.writeString("temporaryUnlockModifier", "shift");
        QCOMPARE(readFile(path), damaged);
        store.acceptUserChange();
        QVERIFY(!store.isHoldingWrites());
        QVERIFY(store.isSaved());
        QtSettingsStore reread(path);
        QVERIFY(!reread.isHoldingWrites());
        QCOMPARE(reread.readString("temporaryUnlockModifier"), std::optional<std::string>("shift"));
        // What could be read survives the rewrite.
        QCOMPARE(reread.readString("appLanguage"), std::optional<std::string>("chinese"));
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
        QCOMPARE(store.readString("appLanguage"), std::optional<std::string>("english"));
        store.acceptUserChange();
        QCOMPARE(store.readString("appLanguage"), std::optional<std::string>("english"));
        QVERIFY(!store.isSaved());
    }

    void aFailedWriteIsKeptAndTriedAgain() {
        QTemporaryDir dir;
        // The file's directory cannot be made: a plain file stands in its way.
        writeFile(dir.filePath("blocked"), "");
        const QString path = dir.filePath("blocked/Quillmere.conf");
        QtSettingsStore store(path);
        QVERIFY(!store.isHoldingWrites());
        store.writeBool("isQuillmereEnabled", true);
        QVERIFY(!store.isSaved());
        QCOMPARE(store.readBool("isQuillmereEnabled"), std::optional<bool>(true));
        QVERIFY(QFile::remove(dir.filePath("blocked")));
        store.writeString("appLanguage", "chinese");
        QVERIFY(store.isSaved());
        QtSettingsStore reread(path);
        QCOMPARE(reread.readBool("isQuillmereEnabled"), std::optional<bool>(true));
        QCOMPARE(reread.readString("appLanguage"), std::optional<std::string>("chinese"));
    }
};

namespace {
const bool registered = registerTest<QtSettingsStoreTests>();
}

} // namespace quillmere::test

#include "QtSettingsStoreTests.moc"
