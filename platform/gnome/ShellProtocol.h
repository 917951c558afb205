#pragma once

// The D-Bus interface of Quillmere's GNOME Shell extension, shared by the
// backend and the tests; platform/gnome/extension/io.github.quillmere.Shell1.xml
// states it. Coordinates are the shell's logical pixels, origin at the
// top-left corner of the whole layout.

#include "gnome-extension/ShellContract.h"

#include <QDBusArgument>
#include <QList>
#include <QMetaType>

namespace quillmere::gnome {

inline constexpr const char* shellService = contract::busName;
inline constexpr const char* shellPath = contract::objectPath;
inline constexpr const char* shellInterface = contract::interfaceName;
inline constexpr const char* extensionUuid = contract::extensionUuid;
inline constexpr unsigned shellProtocolVersion = contract::protocolVersion;

// The directions a barrier lets the pointer through (Meta.BarrierDirection).
enum ShellDirection : unsigned {
    shellPositiveX = 1 << 0,
    shellPositiveY = 1 << 1,
    shellNegativeX = 1 << 2,
    shellNegativeY = 1 << 3,
};

struct ShellLine {
    qint32 x1 = 0;
    qint32 y1 = 0;
    qint32 x2 = 0;
    qint32 y2 = 0;
    quint32 directions = 0; // the permeable ones
    friend bool operator==(const ShellLine&, const ShellLine&) = default;
};

struct ShellArea {
    qint32 x = 0;
    qint32 y = 0;
    qint32 width = 0;
    qint32 height = 0;
    friend bool operator==(const ShellArea&, const ShellArea&) = default;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ShellLine& line);
const QDBusArgument& operator>>(const QDBusArgument& argument, ShellLine& line);
QDBusArgument& operator<<(QDBusArgument& argument, const ShellArea& area);
const QDBusArgument& operator>>(const QDBusArgument& argument, ShellArea& area);

// Once per process, before the first call that carries lines or areas.
void registerShellTypes();

} // namespace quillmere::gnome

Q_DECLARE_METATYPE(quillmere::gnome::ShellLine)
Q_DECLARE_METATYPE(quillmere::gnome::ShellArea)
