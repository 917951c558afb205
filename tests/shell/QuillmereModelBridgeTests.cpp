/*
 * Drives the bridge as a window would: calls its setters and toggles, then reads its properties
 * back and counts its change signals. A BridgeFixture puts the bridge on a real model whose
 * displays, Dock, languages, settings and trust are fakes. A change from outside takes two steps:
 * the fake is edited, then it notifies, or the model refreshes or the bridge polls, and after that
 * the bridge is read. A test builds its own fixture, so a mode, language or stored setting does
 * not reach the next one.
 */
#include "QuillmereModelBridge.h"
#include "ShellTestSupport.h"
#include "engine/QuillmerePreferences.h"

#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

namespace quillmere::test {

namespace {

// The model and the fakes sit in the base, so they exist before the bridge that is built on them
// and are destroyed after it. The refresh waits for the constructor body, when the bridge is
// already in place; a test therefore starts with two displays read and one of them selected.
struct BridgeFixture : ModelFixture {
    BridgeFixture() : bridge(*model, fake.trust) { model->refreshDisplays(); }
    QuillmereModelBridge bridge;
};

// Flattens option maps to lines such as "shift=Shift", so a single comparison covers the stored
// values, the names shown and their order. A missing key gives an empty side of the line, which
// then fails that comparison.
QStringList titles(const QVariantList& options) {
    QStringList list;
    for (const QVariant& option : options) {
        list << option.toMap().value("value").toString() + "=" +
                    option.toMap().value("title").toString();
    }
    return list;
}

} // namespace

class QuillmereModelBridgeTests final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void displaysCarryTheirLabels() {
        BridgeFixture f;
        const QVariantList displays = f.bridge.displays();
        QCOMPARE(displays.size(), 2);
        const QVariantMap left = displays[0].toMap();
        const QVariantMap right = displays[1].toMap();
        // The first refresh picked the display that is not main.
        QCOMPARE(left.value("id").toString(), QString(leftDisplayID));
        QCOMPARE(left.value("isSelected").toBool(), true);
        // Being main wins over the side: the right display is labelled "Main Display", not by its
        // position. The fallback labels count from 1, so entry 0 is "Display 1".
        QCOMPARE(left.value("roleLabel").toString(), "Left Display");
        QCOMPARE(left.value("fallbackLabel").toString(), "Display 1");
        QCOMPARE(left.value("menuTitle").toString(), "Left Monitor");
        QCOMPARE(right.value("isMain").toBool(), true);
        QCOMPARE(right.value("roleLabel").toString(), "Main Display");
        QCOMPARE(right.value("fallbackLabel").toString(), "Display 2");
        QCOMPARE(right.value("menuTitle").toString(), "Right Monitor (Main)");
        QCOMPARE(f.bridge.selectedDisplayID(), QString(leftDisplayID));
        QVERIFY(f.bridge.hasSelectedDisplay());
    }

    void textsFollowTheGuardAndTheLanguage() {
        BridgeFixture f;
        // Building the fixture and refreshing the displays must not start the guard; the later
        // steps count on this idle start.
        QCOMPARE(f.bridge.status(), "unlocked");
        QCOMPARE(f.bridge.lockStatusText(), "Not Pinned");
        QCOMPARE(f.bridge.mode(), "off");
        QSignalSpy mode(&f.bridge, &QuillmereModelBridge::modeChanged);
        f.bridge.toggleSelectedDisplayLock();
        QCOMPARE(f.bridge.mode(), "pin");
        QCOMPARE(mode.count(), 1);
        QCOMPARE(f.bridge.status(), "locked");
        QCOMPARE(f.bridge.lockButtonTitle(), "Unpin Dock");
        QSignalSpy chinese(&f.bridge, &QuillmereModelBridge::isChineseChanged);
        // The same bridge answers in the new language at once, with no refresh between. Values
        // such as mode() stay fixed English words whatever the language, as the check for
        // "preventPopUp" below shows.
        f.bridge.setAppLanguage("chinese");
        QCOMPARE(chinese.count(), 1);
        QVERIFY(f.bridge.isChinese());
        QCOMPARE(f.bridge.lockStatusText(), "已固定");
        QCOMPARE(f.bridge.displays()[1].toMap().value("menuTitle").toString(),
                 "Right Monitor （主要）");
        // The pin is still on here. Hiding replaces it, so the mode goes from "pin" to
        // "preventPopUp" and the lock text falls back to its unpinned wording.
        f.bridge.toggleHideDockOnAllDisplays();
        QCOMPARE(f.bridge.mode(), "preventPopUp");
        QCOMPARE(f.bridge.hideStatusText(), "已启用");
        QCOMPARE(f.bridge.hideButtonTitle(), "允许 Dock 弹出");
        QCOMPARE(f.bridge.lockStatusText(), "未固定");
    }

    void systemLanguageFollowsTheEnvironmentOfTheModel() {
        BridgeFixture f;
        // The constructor has already refreshed with the earlier languages, so the model is
        // refreshed again before the bridge is asked.
        f.fake.languages.preferred = {"zh-Hans-CN"};
        f.model->refreshDisplays();
        QVERIFY(f.bridge.isChinese());
        // The choice stays "system" while isChinese() gives the language it resolves to. A picker
        // needs the first, the texts need the second.
        QCOMPARE(f.bridge.appLanguage(), "system");
        QCOMPARE(titles(f.bridge.languageOptions()),
                 (QStringList{"system=跟随系统", "english=English", "chinese=简体中文"}));
    }

    void theWindowSaysWhenNoDockWasFoundAndWhetherItHides() {
        BridgeFixture f;
        QSignalSpy notice(&f.bridge, &QuillmereModelBridge::dockNoticeChanged);
        QCOMPARE(f.bridge.dockNotice(), QString());
        // An empty optional stands for no Dock found. The fake announces nothing by itself, so
        // notify() has to follow the edit.
        f.fake.dock.found.reset();
        f.fake.dock.notify();
        QCOMPARE(notice.count(), 1);
        QCOMPARE(f.bridge.dockNotice(), "No dock found: Quillmere takes it to be at the bottom");
        f.bridge.setAppLanguage("chinese");
        QCOMPARE(f.bridge.dockNotice(), "未找到 Dock：Quillmere 按其位于底部处理");
        // Hiding is assumed while no Dock is known, and it is also what a DockState made from just
        // a name reports further down.
        QVERIFY(f.bridge.dockHides());
        f.fake.dock.found = platform::DockState{"Plank"};
        f.fake.dock.notify();
        QCOMPARE(f.bridge.dockNotice(), QString());
        QVERIFY(f.bridge.dockHides());
        // Spied on from here, after the Dock has come back, so the count covers just the step from
        // hiding to not hiding.
        QSignalSpy hides(&f.bridge, &QuillmereModelBridge::dockHidesChanged);
        f.fake.dock.found->hides = false;
        f.fake.dock.notify();
        QCOMPARE(hides.count(), 1);
        QVERIFY(!f.bridge.dockHides());
    }

    void theWindowSaysWhichDisplaysNeedNoZoneAndWhy() {
        BridgeFixture f;
        // This is a copy: naming the outputs has no effect until the list is handed back through
        // set() and the model refreshes.
        auto screens = f.fake.displays.screens();
        QCOMPARE(screens.size(), std::size_t{2});
        screens[0].output = "DP-1";
        screens[1].output = "DP-2";
        f.fake.displays.set(screens);
        f.model->refreshDisplays();
        // The placements are matched to displays by output name. DP-1 has a panel that does not
        // hide, so the first display needs no zone and gets a note; DP-2 has one that hides, so
        // the second keeps its zone and its note stays empty.
        platform::DockState dock{"tint2", DockPosition::top};
        dock.placements = {{{"DP-1"}, DockPosition::left, false, "MATE panel"},
                           {{"DP-2"}, DockPosition::top, true, "tint2"}};
        f.fake.dock.found = dock;
        f.fake.dock.notify();
        const QString name = QString::fromStdString(f.model->displays()[0].name);
        QCOMPARE(f.bridge.dockNotice(),
                 "\u201c" + name + "\u201d needs no zone: MATE panel always shows there.");
        f.bridge.setAppLanguage("chinese");
        QCOMPARE(f.bridge.dockNotice(), "\u201c" +
                                            QString::fromStdString(f.model->displays()[0].name) +
                                            "\u201d无需触发区：MATE panel 在该显示器上始终显示。");
        QCOMPARE(f.bridge.displays().at(0).toMap().value("noZoneNote").toString(),
                 f.bridge.dockNotice());
        QCOMPARE(f.bridge.displays().at(1).toMap().value("noZoneNote").toString(), QString());
        // With both panels hiding, both displays need their zones again and the notice has nothing
        // left to say.
        f.fake.dock.found->placements[0].hides = true;
        f.fake.dock.notify();
        QCOMPARE(f.bridge.dockNotice(), QString());
    }

    void pickersWriteTheModel() {
        BridgeFixture f;
        f.bridge.setAppLanguage("english");
        QCOMPARE(f.model->appLanguage(), QuillmereLanguage::english);
        // The stored text is the same raw word the picker passes in, so it can be given back to
        // setAppLanguage unchanged.
        QCOMPARE(f.fake.settings.readString(QuillmerePreferences::appLanguageKey),
                 std::optional<std::string>("english"));
        f.bridge.setTemporaryUnlockModifier("shift");
        QCOMPARE(f.model->temporaryUnlockModifier(), QuillmereModifier::shift);
        QCOMPARE(f.bridge.temporaryUnlockModifier(), "shift");
        QCOMPARE(
            titles(f.bridge.languageOptions()),
            (QStringList{"system=Follow System", "english=English", "chinese=Simplified Chinese"}));
        // Only the names shown follow the platform; the stored values stay.
        QCOMPARE(titles(f.bridge.modifierOptions()),
                 (QStringList{"option=Alt", "control=Ctrl", "shift=Shift", "command=Super"}));
    }

    void unknownRawValuesAreRefused() {
        BridgeFixture f;
        QSignalSpy language(&f.bridge, &QuillmereModelBridge::appLanguageChanged);
        // Counted after the fixture is built, as its setup may write settings too. An equal count
        // afterwards shows that a refused value is not stored.
        const int writes = static_cast<int>(f.fake.settings.writes.size());
        // Raw values are matched with their letter case, so "Chinese" is refused where "chinese"
        // is taken. "fn" is not among the four modifier values.
        f.bridge.setAppLanguage("Chinese");
        f.bridge.setTemporaryUnlockModifier("fn");
        QCOMPARE(f.model->appLanguage(), QuillmereLanguage::system);
        QCOMPARE(f.model->temporaryUnlockModifier(), QuillmereModifier::option);
        QCOMPARE(static_cast<int>(f.fake.settings.writes.size()), writes);
        // Told again, so a picker shows the value that stands.
        QCOMPARE(language.count(), 1);
    }

    void controlsCallTheirOperations() {
        BridgeFixture f;
        f.bridge.selectDisplay(rightDisplayID);
        QCOMPARE(f.model->selectedDisplayID(), std::optional<std::string>(rightDisplayID));
        f.bridge.openPrivacyPolicy();
        f.bridge.openSupportEmail();
        f.bridge.openDesktopAndDockSettings();
        f.bridge.openAccessibilitySettings();
        const auto& opened = f.fake.opener.opened;
        // Four calls, two destinations: the pages land in opened, the settings places in
        // settingsOpened. Both are compared in the order of the calls.
        QCOMPARE(opened.size(), std::size_t(2));
        QVERIFY(QString::fromStdString(opened[0]).endsWith("/PRIVACY.md"));
        QCOMPARE(opened[1], f.bridge.supportAddress().toStdString());
        QVERIFY(f.bridge.supportAddress().endsWith("/issues"));
        // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
        QVERIFY((f.fake.opener.settingsOpened ==
                 std::vector{platform::SettingsPlace::dock, platform::SettingsPlace::permission}));
    }

    void pollAssignsTheTrustOfThisMoment() {
        BridgeFixture f;
        QSignalSpy permission(&f.bridge, &QuillmereModelBridge::hasAccessibilityPermissionChanged);
        // The fake is changed silently, so the model learns of it through the poll below and not
        // before.
        f.fake.trust.trusted = false;
        f.bridge.pollAccessibility();
        QVERIFY(!f.model->hasAccessibilityPermission());
        QCOMPARE(f.bridge.status(), "permissionRequired");
        QCOMPARE(permission.count(), 1);
        // The setter takes the value as given: the fake still says untrusted, yet the model now
        // holds the permission. That is the second change counted.
        f.bridge.setHasAccessibilityPermission(true);
        QVERIFY(f.model->hasAccessibilityPermission());
        QCOMPARE(permission.count(), 2);
    }

    void unchangedValuesAreNotAnnounced() {
        BridgeFixture f;
        // The spies come after the fixture, so what its first refresh announces is not counted.
        // From then on the fakes stand still, and neither a poll nor a refresh may emit.
        QSignalSpy displays(&f.bridge, &QuillmereModelBridge::displaysChanged);
        QSignalSpy permission(&f.bridge, &QuillmereModelBridge::hasAccessibilityPermissionChanged);
        f.bridge.pollAccessibility();
        f.model->refreshDisplays();
        QCOMPARE(displays.count(), 0);
        QCOMPARE(permission.count(), 0);
    }
};

namespace {
// The flag is there for its initialiser, which adds the class to the list main runs.
const bool registered = registerTest<QuillmereModelBridgeTests>();
}

} // namespace quillmere::test

#include "QuillmereModelBridgeTests.moc"
