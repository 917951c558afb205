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

// Once per process, before the first call that reads areas.
void registerShellTypes();

// A request carries its lines and areas as flat arrays of integers (ai), which
// the shell parses in one piece. A line is five: its ends, then the directions
// it lets through (Meta.BarrierDirection numbers them as BarrierDirection
// does); an area four: x, y, width, height.
QList<qint32> flatLines(const QList<desktop::BarrierLine>& lines);
QList<qint32> flatAreas(const QList<ShellArea>& areas);

} // namespace quillmere::gnome

Q_DECLARE_METATYPE(quillmere::gnome::ShellArea)
