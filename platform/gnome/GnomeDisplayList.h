#pragma once

#include "ShellMonitorLayout.h"
#include "platform/DisplayList.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere::gnome {

// Mutter's display configuration's monitors, parsed from a GetCurrentState
// reply. Logical monitors only; each takes its first monitor's identity and
// current mode, in logical pixels when the layout is logical.
std::vector<ShellMonitor> parseCurrentState(const QDBusMessage& reply);

// The monitors from org.gnome.Mutter.DisplayConfig. The state is read once at
// construction and again, without waiting, after each MonitorsChanged; the
// subscribers hear of it when the reading arrives.
class GnomeDisplayList final : public QObject, public platform::DisplayList {
    Q_OBJECT
public:
    explicit GnomeDisplayList(QDBusConnection bus, QObject* parent = nullptr);

    std::vector<platform::ScreenDescription> screens() const override {
        return arrangement_.screens;
    }
    std::unique_ptr<platform::Subscription> subscribe(std::function<void()> onChange) override;

    const ShellArrangement& arrangement() const { return arrangement_; }
    // The monitors as the display configuration lists them, the shell's own order.
    const std::vector<ShellMonitor>& monitors() const { return monitors_; }
    // Whether the display configuration answered the last time it was asked.
    bool answered() const { return answered_; }
    // Tells the subscribers to read again: a change beside the displays
    // (the extension's trust) that they read along with them.
    void announce();
    // The shell's work areas, from the extension; none without it.
    void setWorkAreas(std::vector<desktop::PixelRect> areas);
    // What tells which monitor the pointer is on, by the shell's index.
    using PointerSource = std::function<std::optional<int>()>;
    void setPointerSource(PointerSource source) { pointerSource_ = std::move(source); }
    std::optional<platform::ScreenDescription> screenUnderPointer() const override;

private Q_SLOTS:
    void handleMonitorsChanged();

private:
    QDBusMessage currentStateCall() const;
    void accept(const QDBusMessage& reply);

    QDBusConnection bus_;
    ShellArrangement arrangement_;
    std::vector<ShellMonitor> monitors_;
    std::vector<desktop::PixelRect> workAreas_;
    bool answered_ = false;
    unsigned pending_ = 0;
    platform::Subscribers subscribers_;
    PointerSource pointerSource_;
};

} // namespace quillmere::gnome
