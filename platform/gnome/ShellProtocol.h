#pragma once

// The D-Bus interface of Quillmere's GNOME Shell extension (protocol 1),
// shared by the backend and the tests. Coordinates are the shell's logical
// pixels, origin at the top-left corner of the whole layout.

#include "platform/linux/BarrierLayout.h"

#include <QDBusArgument>
#include <QList>
#include <QMetaType>

namespace quillmere::gnome {

inline constexpr const char* shellService = "io.github.quillmere.Shell";
inline constexpr const char* shellPath = "/io/github/quillmere/Shell";
inline constexpr const char* shellInterface = "io.github.quillmere.Shell1";
inline constexpr const char* extensionUuid = "quillmere@quillmere.github.io";
inline constexpr unsigned shellProtocolVersion = 1;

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
