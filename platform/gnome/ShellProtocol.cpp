#include "ShellProtocol.h"

#include <QDBusMetaType>

namespace quillmere::gnome {

QDBusArgument& operator<<(QDBusArgument& argument, const ShellLine& line) {
    argument.beginStructure();
    argument << line.x1 << line.y1 << line.x2 << line.y2 << line.directions;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ShellLine& line) {
    argument.beginStructure();
    argument >> line.x1 >> line.y1 >> line.x2 >> line.y2 >> line.directions;
    argument.endStructure();
    return argument;
}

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
    qDBusRegisterMetaType<ShellLine>();
    qDBusRegisterMetaType<ShellArea>();
    qDBusRegisterMetaType<QList<ShellLine>>();
    qDBusRegisterMetaType<QList<ShellArea>>();
}

} // namespace quillmere::gnome
