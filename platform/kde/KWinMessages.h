#pragma once

#include "KWinOutputs.h"

#include <QDBusMessage>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// What the KWin plugin's replies and signals say, and KWin's list of its
// plugins, as the backend reads them: nothing here sends or waits.
namespace quillmere::kde::KWinMessages {

// GetVersion: whether the plugin speaks this build's protocol.
bool speaksOurProtocol(const QDBusMessage& reply);
// GetOutputs: the outputs with room on them, in the plugin's order.
std::optional<std::vector<KWinOutput>> outputs(const QDBusMessage& reply);
// GetPointerOutput: the index of the output the pointer is on; none for -1.
std::optional<int> pointerOutput(const QDBusMessage& reply);
// The AvailablePlugins property of KWin's /Plugins; none for any other reply.
QStringList availablePlugins(const QDBusMessage& reply);

struct Push {
    std::uint32_t push = 0;
    double x = 0;
    double y = 0;
    unsigned modifiers = 0;
};
// Pushed: none at a point that is not finite.
std::optional<Push> pushed(const QDBusMessage& signal);

} // namespace quillmere::kde::KWinMessages
