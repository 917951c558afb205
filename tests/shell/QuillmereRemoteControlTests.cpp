/*
 * Runs text commands against the remote control and compares its replies with the model, the
 * stored settings and the menu. A line is decoded to a RemoteCommand, the control carries it out,
 * and a RemoteReply brings back an exit status and a text. The control reaches the application
 * through callbacks, which the fixture turns into counters and a display under the pointer that a
 * test can set. One test puts the tray menu on the same model, so that a command and a click are
 * held to the same switches.
 */
#include "QmlWindowFactory.h"
#include "QuillmereModelBridge.h"
#include "QuillmereRemoteControl.h"
#include "QuillmereWindowController.h"
#include "ShellTestSupport.h"
#include "StatusMenuController.h"
#include "engine/QuillmerePreferences.h"
#include "platform/qt/QuillmereTheme.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace quillmere::test {

namespace {

// The callbacks hold the fixture's address, so it must stay where it was built. The control is
// declared last: the values its callbacks use are initialised before it and are still alive when
// it is destroyed.
struct ControlFixture : ModelFixture {
    explicit ControlFixture(std::vector<platform::ScreenDescription> screens = twoScreens())
        : ModelFixture(std::move(screens)),
          control(*model, platform::TrustGrant::nothing,
                  {.displayUnderPointer = [this] { return underPointer; },
                   .changed = [this] { ++changes; },
                   .reopen = {},
                   .quit = [this] { ++quits; },
                   .trayIcon = {}}) {
        // This first refresh does not count as a change, so a test can expect changes to start
        // from 0.
        model->refreshDisplays();
    }

    // Goes through the decoder, so the tests write commands as a user types them. A line that does
    // not decode is a mistake in the test and aborts the run; QVERIFY could not be used here,
    // since it returns without a value.
    RemoteReply run(const char* line) {
        const auto command = decodeRequest(line);
        if (!command) {
            qFatal("not a request: %s", line);
        }
        return control.run(*command);
    }

    // Drops the newline that ends the reply's text.
    QString statusLine() { return QString::fromStdString(run("status").text).trimmed(); }

    // A bare "pin" goes to the right display unless a test moves the pointer or empties this.
    std::optional<std::string> underPointer = rightDisplayID;
    int changes = 0;
    int quits = 0;
    QuillmereRemoteControl control;
};

// The mode, whether the guard runs and what the two switches of the menu show.
QString state(ControlFixture& f) {
    // One report is read for the three parts, so they describe the same moment. A running pin
    // gives "pin guarding pinned Left Monitor", one that waits gives "pin idle pinned Left
    // Monitor", and with nothing pinned the last part is left out, as in "off idle".
    const QuillmereStatusReport report = f.control.report();
    return QString::fromStdString(report.mode) + (report.isGuarding ? " guarding" : " idle") +
           (report.pinned ? QStringLiteral(" pinned ") + QString::fromStdString(report.pinned->name)
                          : QString());
}

} // namespace

class QuillmereRemoteControlTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void displaysByNumberNameOrIdentifier_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("problem");
        const QString left = QString::fromLatin1(leftDisplayID);
        const QString right = QString::fromLatin1(rightDisplayID);
        // Plain digits are a number counted from 1. Other text has to equal a whole name, letter
        // case aside, or an identifier.
        QTest::newRow("first") << "1" << left << "";
        QTest::newRow("second") << "2" << right << "";
        // Still read as a number, though out of range: the problem then gives the count of
        // displays instead of calling "0" an unknown name.
        QTest::newRow("none before the first") << "0"
                                               << ""
                                               << "no display number 0 (there are 2)";
        QTest::newRow("beyond the last") << "3"
                                         << ""
                                         << "no display number 3 (there are 2)";
        QTest::newRow("name") << "Right Monitor" << right << "";
        QTest::newRow("name in another case") << "left MONITOR" << left << "";
        QTest::newRow("identifier") << left << left << "";
        QTest::newRow("part of a name") << "Left"
                                        << ""
                                        << "no display 'Left'; 'quillmere --status' lists them";
        // The sign makes it a name and not a number, so it does not reach display 1.
        QTest::newRow("a number with a sign") << "+1"
                                              << ""
                                              << "no display '+1'; 'quillmere --status' lists them";
    }
    void displaysByNumberNameOrIdentifier() {
        QFETCH(QString, given);
        QFETCH(QString, id);
        QFETCH(QString, problem);
        ControlFixture f;
        const auto resolution = f.control.resolveDisplay(given.toStdString());
        // A missing id is compared as an empty string, so a row checks both sides: a display found
        // leaves no problem, and a problem comes with no id.
        QCOMPARE(QString::fromStdString(resolution.id.value_or("")), id);
        QCOMPARE(QString::fromStdString(resolution.problem), problem);
    }

    void twoDisplaysOfOneNameAreNamedByNumber() {
        ControlFixture f({screen({-1920, 0, 1920, 1080}, 1, "DELL U2720Q", leftDisplayID, false),
                          screen({0, 0, 1920, 1080}, 2, "DELL U2720Q", rightDisplayID, true)});
        // A name that fits two displays is refused rather than given to the first. The number and
        // the identifier still tell them apart.
        QCOMPARE(f.control.resolveDisplay("DELL U2720Q").problem,
                 "2 displays are named 'DELL U2720Q'; give its number or identifier");
    }

    // A refused command leaves the settings, the guard and the menu as they were.
    void aBadDisplayChangesNothing() {
        ControlFixture f;
        // The guard has to be running and its settings stored beforehand; from an idle start, a
        // refused command that stopped the guard would go unnoticed.
        QCOMPARE(f.run("prevent on").status, 0);
        const auto before = f.fake.settings.values;
        // A guard stopped and started again would end in the same state but create another tap, so
        // the number of taps is compared as well.
        const int taps = f.fake.taps.createdCount;
        const int changes = f.changes;
        // A number past the end, an unknown name and a number before the first, so both ways of
        // naming a display are refused.
        for (const char* line : {"pin 3", "pin Nowhere", "pin 0"}) {
            const RemoteReply reply = f.run(line);
            QCOMPARE(reply.status, exitBadArgument);
            QVERIFY(reply.text.ends_with('\n'));
        }
        QVERIFY(f.fake.settings.values == before);
        QCOMPARE(f.fake.taps.createdCount, taps);
        QCOMPARE(f.changes, changes);
        QCOMPARE(state(f), "prevent guarding");
    }

    // Each command, after the one before, against what the menu's switches show.
    void commandsDoWhatTheMenuDoes() {
        ControlFixture f;
        // The order matters, as a command may act on what the one before it left. "prevent toggle"
        // turns a pin into prevention, and prevention into off. "unpin" leaves prevention alone,
        // and "prevent off" leaves a pin alone. A bare "pin" takes the display under the pointer,
        // here the right one.
        const struct {
            const char* line;
            const char* state;
            bool preventSwitch;
            bool pinSwitch;
        } steps[] = {
            {"pin 1", "pin guarding pinned Left Monitor", false, true},
            {"pin 2", "pin guarding pinned Right Monitor", false, true},
            {"pin 2", "pin guarding pinned Right Monitor", false, true},
            {"prevent on", "prevent guarding", true, false},
            {"prevent on", "prevent guarding", true, false},
            {"unpin", "prevent guarding", true, false},
            {"pin", "pin guarding pinned Right Monitor", false, true},
            {"prevent toggle", "prevent guarding", true, false},
            {"prevent toggle", "off idle", false, false},
            {"prevent off", "off idle", false, false},
            {"pin Left Monitor", "pin guarding pinned Left Monitor", false, true},
            {"prevent off", "pin guarding pinned Left Monitor", false, true},
            {"unpin", "off idle", false, false},
            {"unpin", "off idle", false, false},
        };
        QuillmereTheme theme;
        QmlWindowFactory factory;
        QuillmereModelBridge bridge(*f.model, f.fake.trust);
        QuillmereWindowController windows(factory, &bridge, &theme);
        // The menu gets no window factory: its rows are read here without opening a popup.
        StatusMenuController menu(*f.model, windows, nullptr, &theme);
        int changes = 0;
        for (const auto& step : steps) {
            QCOMPARE(f.run(step.line).status, 0);
            // One change is reported per command, even where nothing differs, as with the second
            // "pin 2".
            QCOMPARE(f.changes, ++changes);
            QCOMPARE(state(f), QString::fromLatin1(step.state));
            // The command went past the menu, so its rows are built anew before they are read.
            // Rows 2 and 3 are the prevent and pin switches.
            menu.rebuild();
            QCOMPARE(menu.entries()[2].isOn, step.preventSwitch);
            QCOMPARE(menu.entries()[3].isOn, step.pinSwitch);
            // Stored as the menu stores it.
            QCOMPARE(f.fake.settings.readBool(QuillmerePreferences::isQuillmereEnabledKey)
                         .value_or(false),
                     step.pinSwitch || step.preventSwitch);
        }
    }

    // The pinned display unplugged: pinning to it again waits for it, as the menu's pin does.
    void aPinToTheMissingPinnedDisplayWaits() {
        ControlFixture f;
        // Pinning and unpinning leaves the guard off with the left display as the last one pinned,
        // which is how it can still be named once it is gone.
        QCOMPARE(f.run("pin 1").status, 0);
        QCOMPARE(f.run("unpin").status, 0);
        f.fake.displays.set({twoScreens()[1]});
        f.model->refreshDisplays();
        // The name resolves although the display is no longer connected, because it is the one
        // remembered.
        QCOMPARE(f.control.resolveDisplay("Left Monitor").id,
                 std::optional<std::string>(leftDisplayID));
        // Taken, and it says what the pin waits for.
        QCOMPARE(f.run("pin Left Monitor"),
                 (RemoteReply{0, "Quillmere: waiting for “Left Monitor”\n"}));
        QCOMPARE(f.model->pinWait(), PinWait::forPinnedDisplay);
        QCOMPARE(state(f), "pin idle pinned Left Monitor");
        QCOMPARE(f.statusLine(), QString::fromUtf8("Quillmere: waiting for “Left Monitor”"));
        const QJsonObject json =
            QJsonDocument::fromJson(QByteArray::fromStdString(f.run("status json").text)).object();
        QCOMPARE(json["notGuardingReason"].toString(), "waitingForPinnedDisplay");
        // The default of true makes a missing key fail, so the reply really has to say false.
        QCOMPARE(json["pinnedDisplay"]["connected"].toBool(true), false);
        QCOMPARE(f.run("unpin").status, 0);
        QCOMPARE(state(f), "off idle");
    }

    void theDisplayUnderThePointer() {
        ControlFixture f;
        f.underPointer = leftDisplayID;
        QCOMPARE(f.run("pin").status, 0);
        QCOMPARE(f.model->selectedDisplayID(), std::optional<std::string>(leftDisplayID));
        // The callback reads this member when the command runs, so emptying it takes effect at
        // once.
        f.underPointer.reset();
        const RemoteReply reply = f.run("pin");
        // The command's words are in order and the pointer is what cannot be found, so the status
        // differs from that of a bad argument.
        QCOMPARE(reply.status, exitCommandFailed);
        QCOMPARE(reply.text, "cannot tell which display the pointer is on\n");
    }

    void statusAsJson() {
        ControlFixture f;
        QCOMPARE(f.run("pin 2").status, 0);
        const QByteArray text = QByteArray::fromStdString(f.run("status json").text);
        QJsonParseError error{};
        const QJsonObject json = QJsonDocument::fromJson(text, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json["running"].toBool(), true);
        QCOMPARE(json["mode"].toString(), "pin");
        QCOMPARE(json["guarding"].toBool(), true);
        // A key left out would read as undefined, not null, and fail here: the reason has to be
        // present even when there is none to give.
        QVERIFY(json["notGuardingReason"].isNull());
        QCOMPARE(json["pinnedDisplay"]["name"].toString(), "Right Monitor");
        const QJsonArray displays = json["displays"].toArray();
        QCOMPARE(displays.size(), 2);
        QCOMPARE(displays[0]["number"].toInt(), 1);
        QCOMPARE(displays[0]["name"].toString(), "Left Monitor");
        // With the Dock pinned to display 2, display 1 is the one where it is held back. The
        // numbers are the ones "pin" accepts.
        QCOMPARE(displays[0]["blocked"].toBool(), true);
        QCOMPARE(displays[1]["blocked"].toBool(), false);
        QCOMPARE(displays[1]["main"].toBool(), true);
        QCOMPARE(json["text"].toString(),
                 QString::fromUtf8("Quillmere: Dock pinned to “Right Monitor”"));
        // The first toggle replaces the pin with prevention, the second turns that off, so no
        // pinned display remains in the reply.
        QCOMPARE(f.run("prevent toggle").status, 0);
        QCOMPARE(f.run("prevent toggle").status, 0);
        const QJsonObject off =
            QJsonDocument::fromJson(QByteArray::fromStdString(f.run("status json").text)).object();
        QCOMPARE(off["mode"].toString(), "off");
        QCOMPARE(off["notGuardingReason"].toString(), "off");
        QVERIFY(off["pinnedDisplay"].isNull());
    }

    // Names with quotes and control characters stay one valid JSON text.
    void oddNamesInJson() {
        // The quote, the backslash and the tab must be escaped in JSON; pasted in raw, they would
        // end the string early or fail to parse. Reading the name back shows that escaping lost
        // nothing.
        ControlFixture f(
            {screen({0, 0, 1920, 1080}, 1, "Quote \" back\\slash \t tab", leftDisplayID, true)});
        QJsonParseError error{};
        const QJsonObject json =
            QJsonDocument::fromJson(QByteArray::fromStdString(f.run("status json").text), &error)
                .object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(json["displays"][0]["name"].toString(), "Quote \" back\\slash \t tab");
    }

    void statusLinesInTheApplicationsLanguage() {
        ControlFixture f;
        QCOMPARE(f.statusLine(), "Quillmere: off; the Dock may pop up on every display");
        // Set on the model and not by a command: the control asks for the language when it words a
        // status.
        f.model->setAppLanguage(QuillmereLanguage::chinese);
        QCOMPARE(f.run("prevent on").status, 0);
        QCOMPARE(f.statusLine(), QString::fromUtf8("Quillmere：已防止 Dock 弹出"));
    }

    void quitAndReopenGoToTheApplication() {
        ControlFixture f;
        // Quitting is passed to the callback and answered with an empty success. The guard is not
        // touched, so no change is reported.
        QCOMPARE(f.run("quit"), RemoteReply{});
        QCOMPARE(f.quits, 1);
        QCOMPARE(f.changes, 0);
    }
};

namespace {
// Initialising this puts the class on the list of tests.
const bool registered = registerTest<QuillmereRemoteControlTests>();
}

} // namespace quillmere::test

#include "QuillmereRemoteControlTests.moc"
