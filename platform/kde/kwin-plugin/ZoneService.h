#pragma once

#include "MotionGuard.h"
#include "ZoneLayout.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QString>
#include <cstdint>
#include <vector>

namespace quillmere::kwin {

// The plugin's D-Bus object on KWin's own connection
// (io.github.quillmere.KWin1.xml): one holder, every request checked and
// bounded before it touches the guard, and the holder's zones dropped as its
// connection closes.
class ZoneService final : public QDBusVirtualObject {
    Q_OBJECT
public:
    explicit ZoneService(MotionGuard& guard, QObject* parent = nullptr);
    ~ZoneService() override;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

    // From the filter: a push began.
    void pushed(std::uint32_t push, double x, double y, unsigned modifiers);

private:
    void getOutputs(const QDBusMessage& message);
    void setZones(const QDBusMessage& message);
    void release(const QDBusMessage& message);
    void getPointerOutput(const QDBusMessage& message);
    void checkHolderStillThere();
    void letGo();
    void handleOutputsChanged();
    std::vector<OutputFrame> frames() const;
    void reply(const QDBusMessage& reply);
    void broadcast(const char* name);

    MotionGuard& guard_;
    QDBusConnection bus_;
    QDBusServiceWatcher watcher_;
    QString holder_;
    std::vector<Zone> zones_;
    std::uint32_t unlock_ = 0; // in KWin's own flags
};

} // namespace quillmere::kwin
