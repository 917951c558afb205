#pragma once

#include "KWinOutputs.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quillmere::kde {

// Quillmere's KWin plugin as this process sees it, over KWin's bus name: its
// version and the outputs, read without waiting whenever KWin, the plugin or
// the outputs change; the zones this process wants held, sent again to a
// plugin that comes back. Nothing waits for KWin but readNow() and
// pointerOutput();
// nothing is asked per pointer motion: the plugin reports each push once.
class KWinPlugin final : public QObject {
    Q_OBJECT
public:
    // Reads nothing until readNow() or the first change.
    explicit KWinPlugin(QDBusConnection bus, QObject* parent = nullptr);
    ~KWinPlugin() override;

    // Reads the version, the outputs and KWin's plugins, waiting for the
    // answers: once, at start, so that trust is known before a mode resumes.
    void readNow();

    // The plugin answered with this build's protocol.
    bool answers() const { return answers_; }
    // KWin answered on the bus at all (the plugin may be missing).
    bool kwinAnswers() const { return kwinAnswers_; }
    // KWin lists the plugin among those it can load.
    bool installed() const { return installed_; }
    const std::vector<KWinOutput>& outputs() const { return outputs_; }

    // The zones to hold, as the plugin's integers, and the modifiers under
    // which a push passes at once (the contract's mask); empty lets them go.
    void setZones(std::vector<std::int32_t> zones, unsigned unlock);
    // Whether the plugin took the last zones sent.
    bool zonesAccepted() const { return accepted_; }
    void release(std::uint32_t push);
    // The index in outputs() of the output the pointer is on now, waited for
    // a moment at most: for a command, which must answer with what it did.
    // Nothing when the plugin does not answer or another program holds the
    // zones.
    std::optional<int> pointerOutput() const;
    // Loads the plugin now and for every later session; false when KWin would not.
    void turnOn(std::function<void(bool)> done);

    std::function<void(std::uint32_t push, double x, double y, unsigned modifiers)> onPushed;

Q_SIGNALS:
    // answers(), installed() or outputs() changed.
    void changed();

private Q_SLOTS:
    void handlePushed(const QDBusMessage& signal);
    void probe();
    void handleStopped();
    void handleVacated();

private:
    static QDBusMessage availableCall();
    void acceptVersion(const QDBusMessage& reply);
    void acceptOutputs(const QDBusMessage& reply);
    void acceptAvailable(const QDBusMessage& reply);
    void sendZones();

    QDBusConnection bus_;
    QDBusServiceWatcher kwinWatcher_;
    bool answers_ = false;
    bool kwinAnswers_ = false;
    bool installed_ = false;
    bool accepted_ = false;
    std::vector<KWinOutput> outputs_;
    std::vector<std::int32_t> zones_;
    unsigned unlock_ = 0;
    unsigned generation_ = 0;
    std::shared_ptr<bool> lifetime_ = std::make_shared<bool>(true);
};

} // namespace quillmere::kde
