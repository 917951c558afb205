#pragma once

// What the GNOME tests use of the headless shell that with-headless-shell
// started: the test driver's input and views, and private connections to
// Quillmere's extension that end like a client's would.

#include "platform/gnome/ShellProtocol.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quillmere::testing {

inline constexpr unsigned altKeysym = 0xffe9;

struct ShellPointer {
    double x = 0;
    double y = 0;
    unsigned modifiers = 0;
};

// The test-only extension in the same shell.
class ShellDriver {
public:
    static bool available();
    static void moveBy(double dx, double dy);
    static void moveTo(double x, double y);
    static void key(unsigned keysym, bool pressed);
    static ShellPointer pointer();
    // Dash to Dock's state per monitor index: 0 hidden, 1 showing, 2 shown, 3 hiding;
    // Dash to Panel's panels' as 0 hidden, 1 sliding, 2 shown.
    static std::map<int, int> dockStates();
    static void leaveOverview();
    static void click(double x, double y);
    // Quillmere's top-bar button, if the shell shows one.
    struct StatusItem {
        QString iconName;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        // Laid out on the screen, not hidden.
        bool shown = false;
    };
    static std::optional<StatusItem> statusItem();
    struct Window {
        QString title;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    static std::vector<Window> windows();
    // The AppIndicator extension's icons in the top bar, each titled with its
    // item's bus name and path ("NAME@PATH").
    static std::vector<Window> trayIcons();
    // The first AppIndicator icon's menu, if any: first its frame, titled
    // "open" or "closed", then the rows the host has read, titled with their labels.
    static std::vector<Window> trayMenu();
    // The primary monitor's work area: x, y, width, height.
    static std::vector<int> workArea();
    // A barrier line (x1, y1, x2, y2, directions) that nothing listens to,
    // made by the driver, or none.
    static void setBareLine(const std::vector<int>& line);
};

// One logical monitor to apply through Mutter's DisplayConfig.
struct MonitorPlacement {
    QString connector;
    int x = 0;
    int y = 0;
    double scale = 1;
    bool primary = false;
};

// The shell's monitors now, then a new arrangement of them (temporary, as
// a user's trial would be); whether Mutter took it.
bool applyMonitors(const std::vector<MonitorPlacement>& placements);

// Turns an extension on or off over org.gnome.Shell.Extensions.
bool setExtensionEnabled(const QString& uuid, bool enabled);

// Runs the event loop until the condition holds or a generous deadline passes:
// a shell that shares a loaded machine with other suites can take seconds to
// apply a monitor change, and a condition that holds returns at once.
bool spinUntil(const std::function<bool()>& condition, double seconds = 15);
void spinFor(double seconds);

// A tray host's watcher on a connection of its own, as Ubuntu's AppIndicator
// extension would register it.
class FakeTrayWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
public:
    FakeTrayWatcher();
    ~FakeTrayWatcher() override;
    bool isHostRegistered() const { return true; }
};

// Another program that owns the extension's bus name first and answers as
// the extension of the given protocol would, holding nothing.
class ShellImpostor : public QDBusVirtualObject {
public:
    explicit ShellImpostor(unsigned protocol = gnome::shellProtocolVersion);
    ~ShellImpostor() override;
    // Gives the name up, to whoever waits for it.
    void leave();

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The lines of each SetBarriers it was sent.
    std::vector<int> layouts;

private:
    unsigned protocol_;
    bool owning_ = false;
};

// One connection of its own to the session bus, as another program's would be.
class ShellClient : public QObject {
    Q_OBJECT
public:
    explicit ShellClient(const QString& name);
    ~ShellClient() override;

    QDBusMessage call(const QString& method, const QVariantList& arguments = {});
    // The barrier ids, or the D-Bus error's name.
    QDBusMessage setBarriers(const QList<desktop::BarrierLine>& lines,
                             const QList<gnome::ShellArea>& watches = {});
    void disconnect();

    struct Signal {
        QString name;
        QVariantList arguments;
    };
    std::vector<Signal> received;

private Q_SLOTS:
    void onSignal(const QDBusMessage& message);

private:
    QString name_;
    bool connected_ = true;
};

} // namespace quillmere::testing
