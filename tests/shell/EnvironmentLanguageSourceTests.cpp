/*
 * Checks how the language settings in the environment are turned into a locale name and a list of
 * preferred languages. Two table tests give strings straight to the parsing functions, and a third
 * sets real environment variables and reads them through one source object. The environment
 * belongs to the whole process, so the variables are cleared before each test and once more at the
 * end.
 */
#include "ShellTestSupport.h"
#include "platform/qt/EnvironmentLanguageSource.h"

#include <QTest>

namespace quillmere::test {

namespace {

// Converts to a QStringList so that the result can be compared with the lists held in the test
// tables.
QStringList toQt(const std::vector<std::string>& list) {
    QStringList result;
    for (const auto& item : list) {
        result << QString::fromStdString(item);
    }
    return result;
}

} // namespace

class EnvironmentLanguageSourceTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and each table row. Without it, the language of
    // the machine running the tests would decide the results.
    void init() {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            qunsetenv(name);
        }
    }

    void localeNames_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "en_US"
                               << "en_US";
        // The part from the dot on is dropped, as is the part from the @ sign in the next row.
        QTest::newRow("codeset") << "zh_CN.UTF-8"
                                 << "zh_CN";
        QTest::newRow("modifier") << "sr_RS@latin"
                                  << "sr_RS";
        QTest::newRow("both") << "de_DE.ISO-8859-15@euro"
                              << "de_DE";
        QTest::newRow("C") << "C"
                           << "";
        // The codeset is taken off before the name is judged, so "C.UTF-8" counts as "C" and names
        // no language.
        QTest::newRow("C with codeset") << "C.UTF-8"
                                        << "";
        QTest::newRow("POSIX") << "POSIX"
                               << "";
        // Blanks and line ends around the value are removed, not taken as part of the name.
        QTest::newRow("blank") << "  zh_TW \n"
                               << "zh_TW";
    }
    void localeNames() {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(EnvironmentLanguageSource::localeName(value.toStdString())),
                 expected);
    }

    void languageLists_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one") << "zh_CN" << QStringList{"zh-CN"};
        // The colon separates the entries and their order is kept. Here the underscore becomes a
        // hyphen, while localeName() leaves it alone.
        QTest::newRow("several") << "fr_FR.UTF-8:zh_CN:en" << QStringList{"fr-FR", "zh-CN", "en"};
        // This splits into "", "C", "", "en_GB" and "". The blanks and the C are skipped, which
        // leaves one language.
        QTest::newRow("empty parts and C") << ":C::en_GB:" << QStringList{"en-GB"};
        QTest::newRow("nothing") << "" << QStringList{};
    }
    void languageLists() {
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        QCOMPARE(toQt(EnvironmentLanguageSource::languageList(value.toStdString())), expected);
    }

    void readsTheEnvironmentAtEachCall() {
        const EnvironmentLanguageSource source;
        QCOMPARE(source.currentLocaleIdentifier(), "");
        QVERIFY(source.preferredLanguages().empty());
        // The variables are added one after another and none is removed, so each step shows that
        // the newer one outranks those before it. LC_MESSAGES wins over LANG although both are
        // set.
        qputenv("LANG", "zh_CN.UTF-8");
        QCOMPARE(source.currentLocaleIdentifier(), "zh_CN");
        qputenv("LC_MESSAGES", "en_US.UTF-8");
        QCOMPARE(source.currentLocaleIdentifier(), "en_US");
        // LC_ALL decides even when it names no language.
        qputenv("LC_ALL", "C");
        QCOMPARE(source.currentLocaleIdentifier(), "");
        // The list comes from LANGUAGE even while LC_ALL is "C", so the two calls do not share one
        // answer.
        qputenv("LANGUAGE", "zh_TW:en");
        QCOMPARE(toQt(source.preferredLanguages()), (QStringList{"zh-TW", "en"}));
    }

    // init() runs before tests but not after the last one, whose variables would otherwise stay
    // set for later code in this process.
    void cleanupTestCase() { init(); }
};

namespace {
const bool registered = registerTest<EnvironmentLanguageSourceTests>();
}

} // namespace quillmere::test

#include "EnvironmentLanguageSourceTests.moc"
