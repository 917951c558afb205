#pragma once

#include "ShellBarrierService.h"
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

// This process's link to Quillmere's extension. Nothing here waits for the
// shell except the one version check at construction and pointerMonitor(): calls go
// out without blocking and their answers, like the extension's signals,
// arrive from the event loop.
//
// Whoever owns the bus name is checked before it is trusted: each new owner
// is a new service, asked for its version again, and calls go to the owner
// that answered, so none reaches a successor that has not been checked.
class ShellConnection final : public QObject, public ShellBarrierService {
    Q_OBJECT
public:
    explicit ShellConnection(QDBusConnection bus, QObject* parent = nullptr);
    ~ShellConnection() override;

    bool answers() const override { return version_.has_value(); }
    // The extension's own version while it answers.
    const std::optional<QString>& version() const { return version_; }
    QDBusConnection& bus() { return bus_; }

    void setBarriers(const QList<desktop::BarrierLine>& lines, const QList<ShellArea>& watches,
                     BarriersSet done) override;
    void release(unsigned barrier, unsigned eventId) override;
    void pass(unsigned barrier, unsigned eventId) override;
    void movePointer(double x, double y) override;
    // Each monitor's work area, or nothing when the extension does not answer.
    using WorkAreasRead = std::function<void(std::optional<QList<ShellArea>>)>;
    void getWorkAreas(WorkAreasRead done);
    // The shell's index of the monitor the pointer is on now, waited for a
    // moment at most: for a command, which must answer with what it did.
    // Nothing when the extension does not answer or another program holds
    // the barriers.
    std::optional<int> pointerMonitor();
    // Answered with whether another program shows its item instead.
    void showStatusItem(bool guarding, std::function<void(bool heldByAnother)> done);
    void hideStatusItem();

    std::function<void(const ShellHit&)> onHit;
    // The push against a barrier ended; the modifiers then.
    std::function<void(unsigned barrier, unsigned modifiers)> onLeft;
    // While the pointer pushes against a barrier.
    std::function<void(unsigned modifiers)> onModifiersChanged;
    std::function<void(const ShellPointerReport&)> onPointerInside;
    std::function<void()> onMonitorsChanged;
    // The top-bar button was clicked; its frame in the shell's coordinates.
    std::function<void(int x, int y, int width, int height)> onStatusItemActivated;

Q_SIGNALS:
    // After answers() changed, and after each new owner of the name answered:
    // it holds nothing of this process's yet.
    void availabilityChanged();
    // A program let the barriers or the status item go: what was refused for
    // another holder may be asked for again.
    void vacated();

private Q_SLOTS:
    void handleHit(const QDBusMessage& message);
    void handleLeft(const QDBusMessage& message);
    void handleModifiersChanged(const QDBusMessage& message);
    void handleVacated();
    void handlePointerInside(const QDBusMessage& message);
    void handleMonitorsChanged();
    void handleStatusItemActivated(const QDBusMessage& message);

private:
    // To the owner that answered, else to whoever owns the name.
    QDBusMessage methodCall(const char* method) const;
    QDBusMessage methodCall(const QString& destination, const char* method) const;
    // Sends the call; the answer, or the error in its place, comes later.
    void whenAnswered(const QDBusMessage& call,
                      std::function<void(const QDBusMessage& reply)> onAnswer);
    void acceptVersion(const QDBusMessage& reply);
    void askVersion(const QString& destination);
    void handleOwnerChanged(const QString& newOwner);

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_;
    std::optional<QString> version_;
    QString owner_;           // the unique name that answered; empty before
    unsigned ownerEpoch_ = 0; // counts the name's owners, so a late answer is known
};

} // namespace quillmere::gnome
