#include "ShellFixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace quillmere::testing {
namespace {

// The application itself on GNOME's Wayland: its windows go through
// XWayland, where they can still stand where they belong, and the tray icon's
// place is the extension's top-bar button.
class AppOnXWaylandTest : public ShellFixture {
protected:
    void TearDown() override {
        if (app_.state() != QProcess::NotRunning) {
            app_.kill();
            app_.waitForFinished();
        }
    }

    static std::optional<ShellDriver::Window>
    window(const std::function<bool(const ShellDriver::Window&)>& which) {
        for (const auto& w : ShellDriver::windows()) {
            if (which(w)) {
                return w;
            }
        }
        return std::nullopt;
    }

    QProcess app_;
};

TEST_F(AppOnXWaylandTest, TheMainWindowAndTheStatusMenuStandWhereTheyBelong) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run with --xwayland";
    // Once the top bar stands.
    ASSERT_TRUE(spinUntil([] {
        const auto area = ShellDriver::workArea();
        return area.size() == 4 && area[1] > 0;
    }));
    const std::vector<int> area = ShellDriver::workArea();
    app_.setProcessChannelMode(QProcess::ForwardedChannels);
    app_.start(QStringLiteral(QUILLMERE_APP_PATH), {});
    ASSERT_TRUE(app_.waitForStarted());
    ASSERT_TRUE(spinUntil([] { return ShellDriver::statusItem().has_value(); }, 20))
        << "no tray host here: the top-bar button stands in";

    // Started again, it opens its main window, centred in the main display's work area.
    QProcess::execute(QStringLiteral(QUILLMERE_APP_PATH), {});
    const auto isMain = [](const ShellDriver::Window& w) {
        return w.title == "Quillmere" && w.width == 700;
    };
    ASSERT_TRUE(spinUntil([&] { return window(isMain).has_value(); }, 20));
    // Laid out once its content has its final height.
    ASSERT_TRUE(spinUntil([&] {
        const auto w = window(isMain);
        return w && w->height == 516;
    }));
    const auto main = window(isMain);
    EXPECT_EQ(main->x, area[0] + (area[2] - 700) / 2);
    // Below the top bar and centred: Qt's screens under XWayland leave the
    // top bar in when there are several, which moves it by half its height.
    const int centred = area[1] + (area[3] - 516) / 2;
    EXPECT_GE(main->y, area[1]);
    EXPECT_LE(main->y + 516, area[1] + area[3]);
    EXPECT_LE(std::abs(main->y - centred), area[1] / 2);

    // The status menu opens under its button.
    const auto button = ShellDriver::statusItem();
    ASSERT_TRUE(button);
    const auto isMenu = [&](const ShellDriver::Window& w) {
        return w.title == "Quillmere" && !isMain(w);
    };
    ShellDriver::click(button->x + button->width / 2.0, button->y + button->height / 2.0);
    ASSERT_TRUE(spinUntil([&] { return window(isMenu).has_value(); }, 10));
    const auto menu = window(isMenu);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->y, button->y + button->height);
    // Under the button, kept on the screen at its right edge.
    EXPECT_LE(menu->x, button->x);
    EXPECT_GT(menu->x + menu->width, button->x);
    EXPECT_LE(menu->x + menu->width, 1920);
}

// The commands a key in GNOME's Custom Shortcuts runs, against the running
// instance: prevent pop-up on and off again, and a pin to the display under
// the pointer.
TEST_F(AppOnXWaylandTest, CommandsFromAKeyPreventAndPinWhereThePointerIs) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run with --xwayland";
    app_.setProcessChannelMode(QProcess::ForwardedChannels);
    app_.start(QStringLiteral(QUILLMERE_APP_PATH), {});
    ASSERT_TRUE(app_.waitForStarted());
    const auto command = [](const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(QUILLMERE_APP_PATH), arguments);
        process.waitForFinished(20000);
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    ASSERT_TRUE(spinUntil([&] { return command({QStringLiteral("--status")}) == 0; }, 20))
        << "the instance does not answer its commands";
    ASSERT_TRUE(docksHide());
    ASSERT_EQ(command({QStringLiteral("--prevent"), QStringLiteral("toggle")}), 0);
    EXPECT_TRUE(spinUntil([] { return pushDownAt(960) < bottomRow; }, 10))
        << "--prevent toggle blocks nothing";
    EXPECT_LT(pushDownAt(secondMonitorX + 960), bottomRow);
    ASSERT_EQ(command({QStringLiteral("--prevent"), QStringLiteral("toggle")}), 0);
    EXPECT_TRUE(pushReachesEdge(960)) << "the second --prevent toggle leaves the block on";
    EXPECT_TRUE(pushReachesEdge(secondMonitorX + 960));

    ShellDriver::moveTo(secondMonitorX + 960, 540);
    spinFor(0.1);
    ASSERT_EQ(command({QStringLiteral("--pin")}), 0);
    EXPECT_TRUE(spinUntil([] { return pushDownAt(960) < bottomRow; }, 10))
        << "--pin blocks nothing on the first display";
    EXPECT_TRUE(pushReachesEdge(secondMonitorX + 960))
        << "--pin did not pin the display under the pointer";
    EXPECT_EQ(command({QStringLiteral("--quit")}), 0);
    EXPECT_TRUE(app_.waitForFinished(10000));
}

// With a StatusNotifierItem host in the top bar (Ubuntu's AppIndicator
// extension), the tray icon is Quillmere's place there: the extension's own
// button stays away. One click shows the status menu's rows in the host's own
// menu under the icon, as the host draws an item's menu; a double click
// activates the item, which opens Quillmere's own status menu.
using AppWithTrayHostTest = AppOnXWaylandTest;

TEST_F(AppWithTrayHostTest, TheTrayIconStandsInForTheButtonAndOpensTheStatusMenu) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "run with --xwayland";
    ASSERT_TRUE(spinUntil([] {
        const auto area = ShellDriver::workArea();
        return area.size() == 4 && area[1] > 0;
    }));
    const int panelBottom = ShellDriver::workArea()[1];
    app_.setProcessChannelMode(QProcess::ForwardedChannels);
    app_.start(QStringLiteral(QUILLMERE_APP_PATH), {});
    ASSERT_TRUE(app_.waitForStarted());
    // The host adds the icon first and sizes it once it has read the item.
    const auto shownIcons = [] {
        std::vector<ShellDriver::Window> icons = ShellDriver::trayIcons();
        std::erase_if(icons, [](const ShellDriver::Window& icon) { return icon.width == 0; });
        return icons;
    };
    ASSERT_TRUE(spinUntil([&] { return shownIcons().size() == 1; }, 20))
        << "the AppIndicator extension shows " << shownIcons().size() << " icons, not one";
    ShellDriver::Window icon = shownIcons().front();
    const QString owner = icon.title.section(QLatin1Char('@'), 0, 0);
    EXPECT_EQ(QDBusConnection::sessionBus().interface()->servicePid(owner).value(),
              static_cast<uint>(app_.processId()))
        << "the icon's item " << icon.title.toStdString() << " is not Quillmere's";
    EXPECT_EQ(icon.y, 0) << "the icon is not in the top bar";
    EXPECT_FALSE(ShellDriver::statusItem()) << "the extension's button shows beside the tray icon";

    const auto isMain = [](const ShellDriver::Window& w) {
        return w.title == "Quillmere" && w.width == 700;
    };
    const auto isMenu = [&](const ShellDriver::Window& w) {
        return w.title == "Quillmere" && !isMain(w);
    };
    ASSERT_FALSE(window(isMenu));
    const auto rowNamed = [](const QString& label) -> std::optional<ShellDriver::Window> {
        const std::vector<ShellDriver::Window> menu = ShellDriver::trayMenu();
        for (std::size_t index = 1; index < menu.size(); ++index) {
            if (menu[index].title == label) {
                return menu[index];
            }
        }
        return std::nullopt;
    };
    const auto menuOpen = [] {
        const std::vector<ShellDriver::Window> menu = ShellDriver::trayMenu();
        return !menu.empty() && menu.front().title == "open";
    };
    // Until the host has read the item's menu, a click on the icon does nothing.
    ASSERT_TRUE(spinUntil([&] { return rowNamed(QStringLiteral("Quit")).has_value(); }, 20))
        << "the host has not read the status menu's rows";
    // Laid out: as high as the bar.
    ASSERT_TRUE(spinUntil([&] {
        const auto icons = shownIcons();
        return icons.size() == 1 && icons.front().height == panelBottom;
    }));
    icon = shownIcons().front();
    const double iconX = icon.x + icon.width / 2.0;
    const double iconY = icon.y + icon.height / 2.0;

    // One click: the rows under the icon, read once the menu has been laid out
    // and its opening slide has ended (a loaded shell reads it earlier at 0, 0).
    ShellDriver::click(iconX, iconY);
    ASSERT_TRUE(spinUntil(menuOpen, 10)) << "one click on the tray icon opens no status menu";
    std::optional<ShellDriver::Window> settled;
    ASSERT_TRUE(spinUntil(
        [&] {
            const std::vector<ShellDriver::Window> now = ShellDriver::trayMenu();
            if (now.empty() || now.front().width == 0) {
                return false;
            }
            const ShellDriver::Window& box = now.front();
            const bool same = settled && settled->x == box.x && settled->y == box.y &&
                              settled->width == box.width && settled->height == box.height;
            settled = box;
            spinFor(0.05);
            return same;
        },
        10))
        << "the host's menu never comes to rest";
    const ShellDriver::Window menu = *settled;
    // Newer shells leave a gap between the bar and their menus.
    EXPECT_GE(menu.y, panelBottom) << "the menu's top is in the top bar";
    EXPECT_LE(menu.y, panelBottom + 8)
        << "the menu's top is at " << menu.y << ", the top bar ends at " << panelBottom;
    EXPECT_LT(menu.x, icon.x + icon.width) << "the menu starts right of the icon";
    EXPECT_GT(menu.x + menu.width, icon.x) << "the menu ends left of the icon";
    for (const char* label :
         {"Open at Login", "Prevent Dock Pop-Up", "Pin Dock", "Open Window", "Settings", "Quit"}) {
        EXPECT_TRUE(rowNamed(QString::fromLatin1(label))) << "the menu lacks \"" << label << "\"";
    }
    // The host's menu alone.
    spinFor(1);
    EXPECT_FALSE(window(isMenu)) << "Quillmere's own menu opens beside the host's";

    // A row runs what it says.
    const auto openWindow = rowNamed(QStringLiteral("Open Window"));
    ASSERT_TRUE(openWindow);
    ShellDriver::click(openWindow->x + openWindow->width / 2.0,
                       openWindow->y + openWindow->height / 2.0);
    EXPECT_TRUE(spinUntil([&] { return window(isMain).has_value(); }, 20))
        << "\"Open Window\" in the host's menu opens no main window";
    ASSERT_TRUE(spinUntil([&] { return !menuOpen(); }, 10));

    // A double click activates the item: Quillmere's own menu at the icon.
    ShellDriver::click(iconX, iconY);
    ShellDriver::click(iconX, iconY);
    ASSERT_TRUE(spinUntil([&] { return window(isMenu).has_value(); }, 10))
        << "a double click on the tray icon opens no status menu";
    const auto own = window(isMenu);
    EXPECT_LT(own->x, icon.x + icon.width) << "Quillmere's menu starts right of the icon";
    EXPECT_GT(own->x + own->width, icon.x) << "Quillmere's menu ends left of the icon";
    EXPECT_EQ(own->y, panelBottom) << "Quillmere's menu is not under the top bar";
    EXPECT_FALSE(ShellDriver::statusItem());
}

} // namespace
} // namespace quillmere::testing
