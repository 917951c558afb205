/*
 * Converts areas and barrier lines to and from their D-Bus forms: an area by itself is a structure
 * of four integers, while requests carry flat integer lists.
 */
#include "ShellProtocol.h"

#include <QDBusMetaType>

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

// The list is registered too, as Qt does not derive it from its element type.
void registerShellTypes() {
    qDBusRegisterMetaType<ShellArea>();
    qDBusRegisterMetaType<QList<ShellArea>>();
}

// A line from 0,0 to 0,1080 with directions 1 becomes 0, 0, 0, 1080, 1. Nothing separates the
// lines, so both sides must agree on five numbers for each.
QList<qint32> flatLines(const QList<desktop::BarrierLine>& lines) {
    QList<qint32> flat;
    flat.reserve(lines.size() * 5);
    for (const desktop::BarrierLine& line : lines) {
        flat << line.x1 << line.y1 << line.x2 << line.y2 << qint32(line.directions);
    }
    return flat;
}

QList<qint32> flatAreas(const QList<ShellArea>& areas) {
    QList<qint32> flat;
    flat.reserve(areas.size() * 4);
    for (const ShellArea& area : areas) {
        flat << area.x << area.y << area.width << area.height;
    }
    return flat;
}

} // namespace quillmere::gnome
