/*
 * Defines how barrier lines and areas are written to and read from D-Bus messages, and registers
 * them so QVariant lists of them can be sent. Writing and reading must keep the same field order.
 */
#include "ShellProtocol.h"

#include <QDBusMetaType>

namespace quillmere::desktop {

QDBusArgument& operator<<(QDBusArgument& argument, const BarrierLine& line) {
    argument.beginStructure();
    // The casts fix the wire signature at four int32 and one uint32, whatever types BarrierLine
    // itself uses.
    argument << qint32(line.x1) << qint32(line.y1) << qint32(line.x2) << qint32(line.y2)
             << quint32(line.directions);
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, BarrierLine& line) {
    // Read into variables of the exact wire types first, then assigned to the line.
    qint32 x1 = 0;
    qint32 y1 = 0;
    qint32 x2 = 0;
    qint32 y2 = 0;
    quint32 directions = 0;
    argument.beginStructure();
    argument >> x1 >> y1 >> x2 >> y2 >> directions;
    argument.endStructure();
    line = {x1, y1, x2, y2, directions};
    return argument;
}

} // namespace quillmere::desktop

namespace quillmere::gnome {

QDBusArgument& operator<<(QDBusArgument& argument, const ShellArea& area) {
    argument.beginStructure();
    argument << area.x << area.y << area.width << area.height;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ShellArea& area) {
    argument.beginStructure();
    argument >> area.x >> area.y >> area.width >> area.height;
    argument.endStructure();
    return argument;
}

void registerShellTypes() {
    qDBusRegisterMetaType<desktop::BarrierLine>();
    qDBusRegisterMetaType<ShellArea>();
    // A list is a metatype of its own and needs registering besides its element.
    qDBusRegisterMetaType<QList<desktop::BarrierLine>>();
    qDBusRegisterMetaType<QList<ShellArea>>();
}

} // namespace quillmere::gnome
