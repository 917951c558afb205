/*
 * Checks which of two ways QtOpener takes to open an address, and which locations it turns down.
 * Each test hands it a launcher lambda that records the call and answers whether the program
 * started, while a catcher installed as Qt's https handler records what falls through to Qt. The
 * two records, read together with the result of openUrl, show the path taken without a browser
 * opening.
 */
#include "ShellTestSupport.h"
#include "platform/qt/QtOpener.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>
#include <string>
#include <vector>

namespace quillmere::test {

// Stands in for the desktop's handlers of web addresses.
class UrlCatcher final : public QObject {
    Q_OBJECT

public:
    QList<QUrl> caught;

public Q_SLOTS:
    void open(const QUrl& url) { caught.append(url); }
};

class QtOpenerTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each data row and cleanup after it, so an address caught in one row
    // does not count in the next.
    void init() { QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher_, "open"); }
    void cleanup() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        catcher_.caught.clear();
    }

    // An address goes to xdg-open through the launcher, so that the browser
    // can come to the front; where that does not start, to Qt's handlers.
    void addressesGoToXdgOpenFirst_data() {
        QTest::addColumn<bool>("starts");
        QTest::newRow("xdg-open starts") << true;
        QTest::newRow("xdg-open does not start") << false;
    }

    void addressesGoToXdgOpenFirst() {
        QFETCH(bool, starts);
        std::vector<std::vector<std::string>> launches;
        // The launch is recorded even when the row has it fail, so both rows expect the same
        // single xdg-open call and differ only in what the catcher holds.
        QtOpener opener([&](const std::string& program, const std::vector<std::string>& arguments) {
            std::vector<std::string> launch{program};
            launch.insert(launch.end(), arguments.begin(), arguments.end());
            launches.push_back(launch);
            return starts;
        });
        const std::string address = "https://github.com/quillmere/quillmere/issues?q=is:open";
        QVERIFY(opener.openUrl(address));
        QCOMPARE(launches,
                 (std::vector<std::vector<std::string>>{
                     {"xdg-open", "https://github.com/quillmere/quillmere/issues?q=is:open"}}));
        QCOMPARE(catcher_.caught,
                 starts ? QList<QUrl>{} : QList<QUrl>{QUrl(QString::fromStdString(address))});
    }

    void refusedLocationsStartNothing_data() {
        QTest::addColumn<QString>("location");
        QTest::newRow("no scheme") << "github.com/quillmere";
        QTest::newRow("a local file") << "file:///etc/hostname";
        QTest::newRow("not an address") << "https://exa mple.com/";
        QTest::newRow("empty") << "";
    }

    void refusedLocationsStartNothing() {
        QFETCH(QString, location);
        int launches = 0;
        // Answers true, as a working launcher would, so a refusal cannot come from a failed start.
        QtOpener opener([&](const std::string&, const std::vector<std::string>&) {
            ++launches;
            return true;
        });
        QVERIFY(!opener.openUrl(location.toStdString()));
        QCOMPARE(launches, 0);
        QVERIFY(catcher_.caught.isEmpty());
    }

private:
    UrlCatcher catcher_;
};

namespace {
const bool registered = registerTest<QtOpenerTests>();
}

} // namespace quillmere::test

#include "QtOpenerTests.moc"
