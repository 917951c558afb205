/*
 * Checks which program DesktopSettingsOpener starts when the shell asks for a Mac settings
 * location on another desktop. A request for such a location is tried against a list of programs
 * until one starts; if none does, a notice is given, and other locations go to the ordinary link
 * opener. The fixture replaces these three ways out with recorders, so each test sets up the
 * desktop and the installed programs, opens a location and reads what was recorded. The last test
 * alone calls the real function that starts programs.
 */
#include "DesktopNotice.h"
#include "ShellTestSupport.h"
#include "platform/fake/FakeServices.h"
#include "platform/qt/DesktopSettingsOpener.h"

#include <QTest>
#include <set>

namespace quillmere::test {

namespace {

using desktop::SettingsPlace;

// Programs "installed" by name; every start asked for is recorded.
struct OpenerFixture {
    // These are the names for which a start succeeds. An attempt with another name fails but is
    // still written to the started list.
    std::set<std::string> installed;
    std::vector<std::string> started;
    std::vector<SettingsPlace> notices;
    desktop::Desktop desktop{"XFCE", desktop::DockKind::plank, platform::TrustGrant::nothing};
    fake::FakeOpener links;
    // The opener is declared last because it takes links and its callbacks use the members above.
    // They read those members when called, so a test may change the desktop or the installed
    // programs after the fixture is made.
    DesktopSettingsOpener opener{
        links, [this] { return desktop; },
        [this](SettingsPlace place) { notices.push_back(place); },
        [this](const std::string& program, const std::vector<std::string>& arguments) {
            // Program and arguments are joined by spaces into one line, such as "plank
            // --preferences", which keeps the expected lists short.
            std::string line = program;
            for (const std::string& argument : arguments) {
                line += " " + argument;
            }
            started.push_back(line);
            // The result tells the opener whether to stop: false makes it try the next program.
            return installed.contains(program);
        }};
};

const std::string desktopAndDock = "x-apple.systempreferences:com.apple.Desktop-Settings.extension";
const std::string accessibility =
    "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility";

} // namespace

class DesktopSettingsOpenerTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theDocksPreferencesOpenFirst() {
        OpenerFixture f;
        f.installed = {"plank", "xfce4-settings-manager"};
        QVERIFY(f.opener.openUrl(desktopAndDock));
        // Both programs are installed, yet one start is recorded, because the search ends at the
        // first success.
        QCOMPARE(f.started, (std::vector<std::string>{"plank --preferences"}));
        QVERIFY(f.links.opened.empty());
        QVERIFY(f.notices.empty());
    }

    void withoutTheDocksProgramTheDesktopsSettingsOpen() {
        OpenerFixture f;
        f.installed = {"xfce4-settings-manager"};
        QVERIFY(f.opener.openUrl(desktopAndDock));
        // The failed attempt comes first in the list, which shows the order of preference.
        QCOMPARE(f.started,
                 (std::vector<std::string>{"plank --preferences", "xfce4-settings-manager"}));
        f.started.clear();
        // Opening the settings application as a whole does not concern the Dock, so its own
        // program is not tried first.
        QVERIFY(f.opener.openFile("/System/Applications/System Settings.app"));
        QCOMPARE(f.started, (std::vector<std::string>{"xfce4-settings-manager"}));
        QVERIFY(f.notices.empty());
    }

    void whenNothingOpensTheUserIsToldSo() {
        OpenerFixture f;
        QVERIFY(f.opener.openUrl(desktopAndDock));
        // With nothing installed, the whole list for this desktop is gone through, nine attempts
        // in all. Adding or removing a candidate changes this number. openUrl() still returns
        // true, because the notice has answered the request.
        QCOMPARE(f.started.size(), 9u);
        QCOMPARE(f.notices, (std::vector<SettingsPlace>{SettingsPlace::desktopAndDock}));
    }

    void onX11ThePermissionNeedsNothingAndSaysSo() {
        OpenerFixture f;
        // Programs are installed here on purpose: the notice must come from the desktop's grant
        // being "nothing", not from a failed search.
        f.installed = {"gnome-extensions-app", "xfce4-settings-manager"};
        QVERIFY(f.opener.openUrl(accessibility));
        QVERIFY(f.started.empty());
        QCOMPARE(f.notices, (std::vector<SettingsPlace>{SettingsPlace::accessibility}));
        QCOMPARE(desktopNoticeText(SettingsPlace::accessibility), PlatformText::permissionNotice);
        QCOMPARE(desktopNoticeText(SettingsPlace::desktopAndDock),
                 PlatformText::dockSettingsNotice);
    }

    void onGnomeTheExtensionsApplicationOpens() {
        OpenerFixture f;
        f.desktop = {"GNOME", desktop::DockKind::dashToDock, platform::TrustGrant::shellExtension};
        f.installed = {"gnome-extensions-app"};
        QVERIFY(f.opener.openUrl(accessibility));
        QCOMPARE(f.started, (std::vector<std::string>{"gnome-extensions-app"}));
        QVERIFY(f.notices.empty());
    }

    void otherLocationsGoToTheDesktopsHandlers() {
        OpenerFixture f;
        // A refused location is still recorded, and the refusal comes back as false from
        // openUrl(). Unlike the settings places, it brings up no program in its stead.
        f.links.refusedLocations = {"mailto:a@b.example"};
        QVERIFY(f.opener.openUrl("https://quillmere.example/privacy"));
        QVERIFY(!f.opener.openUrl("mailto:a@b.example"));
        QVERIFY(f.opener.openFile("/tmp"));
        QCOMPARE(f.links.opened, (std::vector<std::string>{"https://quillmere.example/privacy",
                                                           "mailto:a@b.example", "/tmp"}));
        QVERIFY(f.started.empty());
    }

    void aProgramNotOnThePathIsNotStarted() {
        QVERIFY(!DesktopSettingsOpener::startDetached("quillmere-no-such-program", {}));
    }
};

namespace {
const bool registered = registerTest<DesktopSettingsOpenerTests>();
}

} // namespace quillmere::test

#include "DesktopSettingsOpenerTests.moc"
