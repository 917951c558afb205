#pragma once

#include "ShellBarrierService.h"
#include "ShellProtocol.h"

#include <QDBusMessage>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

// What the extension's replies and signals say, as the backend reads them:
// nothing here sends or waits.
namespace quillmere::gnome::ShellMessages {

// GetVersion: the extension's own version, when it speaks this build's protocol.
std::optional<QString> version(const QDBusMessage& reply);
// SetBarriers: the barriers' ids, one per line.
std::optional<std::vector<unsigned>> barrierIds(const QDBusMessage& reply);
// GetWorkAreas: each monitor's work area.
std::optional<QList<ShellArea>> workAreas(const QDBusMessage& reply);
// GetPointerMonitor: the shell's index of the monitor the pointer is on;
// nothing over none.
std::optional<int> pointerMonitor(const QDBusMessage& reply);
// A refusal because another program holds what was asked for.
bool deniedForAnotherHolder(const QDBusMessage& reply);

// Hits and pointer reports at a point that is not finite are none.
std::optional<ShellHit> hit(const QDBusMessage& signal);
struct Left {
    unsigned barrier = 0;
    unsigned modifiers = 0;
};
std::optional<Left> left(const QDBusMessage& signal);
std::optional<unsigned> modifiers(const QDBusMessage& signal);
std::optional<ShellPointerReport> pointerInside(const QDBusMessage& signal);
// StatusItemActivated: the top-bar button's frame.
std::optional<ShellArea> statusItemFrame(const QDBusMessage& signal);

} // namespace quillmere::gnome::ShellMessages
