#pragma once

#include "ShellProtocol.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

namespace quillmere::gnome {

struct ShellHit {
    unsigned barrier = 0;
    unsigned eventId = 0;
    double x = 0;
    double y = 0;
    double dx = 0;
    double dy = 0;
    unsigned modifiers = 0; // Clutter's modifier mask
};

struct ShellPointerReport {
    double x = 0;
    double y = 0;
    unsigned modifiers = 0;
};

// This process's link to Quillmere's extension. Nothing here waits for the
// shell except the one version check at construction: calls go out without
// blocking and their answers, like the extension's signals, arrive from the
// event loop.
class ShellConnection final : public QObject {
    Q_OBJECT
public:
    explicit ShellConnection(QDBusConnection bus, QObject* parent = nullptr);
    ~ShellConnection() override;

    // The extension answered with the protocol this build speaks.
    bool answers() const { return version_.has_value(); }
    // The extension's own version while it answers.
    const std::optional<QString>& version() const { return version_; }
    QDBusConnection& bus() { return bus_; }

    // The barriers' ids in the order of lines, or nothing when refused.
    using BarriersSet = std::function<void(std::optional<std::vector<unsigned>>)>;
    void setBarriers(const QList<desktop::BarrierLine>& lines, const QList<ShellArea>& watches,
                     BarriersSet done);
    void release(unsigned barrier, unsigned eventId);
    void movePointer(double x, double y);
    // Each monitor's work area, or nothing when the extension does not answer.
    using WorkAreasRead = std::function<void(std::optional<QList<ShellArea>>)>;
    void getWorkAreas(WorkAreasRead done);
    void showStatusItem(bool guarding);
    void hideStatusItem();

    std::function<void(const ShellHit&)> onHit;
    std::function<void(unsigned barrier, unsigned eventId)> onLeft;
    std::function<void(const ShellPointerReport&)> onPointerInside;
    std::function<void()> onMonitorsChanged;
    // The top-bar button was clicked; its frame in the shell's coordinates.
    std::function<void(int x, int y, int width, int height)> onStatusItemActivated;
    // After answers() changed.
    std::function<void()> onAvailabilityChanged;

private Q_SLOTS:
    void handleHit(const QDBusMessage& message);
    void handleLeft(const QDBusMessage& message);
    void handlePointerInside(const QDBusMessage& message);
    void handleMonitorsChanged();
    void handleStatusItemActivated(const QDBusMessage& message);

private:
    QDBusMessage methodCall(const char* method) const;
    // Sends the call; the answer, or the error in its place, comes later.
    void whenAnswered(const QDBusMessage& call,
                      std::function<void(const QDBusMessage& reply)> onAnswer);
    void acceptVersion(const QDBusMessage& reply);
    void askVersion();

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_;
    std::optional<QString> version_;
};

} // namespace quillmere::gnome
