#pragma once

// The D-Bus interface of Quillmere's GNOME Shell extension, shared by the
// backend and the tests; platform/gnome/extension/io.github.quillmere.Shell1.xml
// states it. Coordinates are the shell's logical pixels, origin at the
// top-left corner of the whole layout.

#include "gnome-extension/ShellContract.h"

#include "platform/linux/BarrierLayout.h"

#include <QDBusArgument>
#include <QList>
#include <QMetaType>

namespace quillmere::gnome {

inline constexpr const char* shellService = contract::busName;
inline constexpr const char* shellPath = contract::objectPath;
inline constexpr const char* shellInterface = contract::interfaceName;
inline constexpr const char* extensionUuid = contract::extensionUuid;
inline constexpr unsigned shellProtocolVersion = contract::protocolVersion;

struct ShellArea {
    qint32 x = 0;
    qint32 y = 0;
    qint32 width = 0;
    qint32 height = 0;
    friend bool operator==(const ShellArea&, const ShellArea&) = default;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ShellArea& area);
const QDBusArgument& operator>>(const QDBusArgument& argument, ShellArea& area);

// Once per process, before the first call that carries lines or areas.
void registerShellTypes();

} // namespace quillmere::gnome

// A line goes over the bus as (iiiiu): its ends, then the directions it lets
// through (Meta.BarrierDirection numbers them as BarrierDirection does).
namespace quillmere::desktop {
QDBusArgument& operator<<(QDBusArgument& argument, const BarrierLine& line);
const QDBusArgument& operator>>(const QDBusArgument& argument, BarrierLine& line);
} // namespace quillmere::desktop

Q_DECLARE_METATYPE(quillmere::desktop::BarrierLine)
Q_DECLARE_METATYPE(quillmere::gnome::ShellArea)
