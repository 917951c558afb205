#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <string_view>

namespace quillmere {

// The Material Icons ligature drawn for a system-symbol name; empty for a name
// the table does not know, so a typo shows nothing rather than a wrong picture.
std::string_view materialIconLigature(std::string_view symbolName);

// The same table for QML (Symbol.qml).
class Symbols : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString ligature(const QString& symbolName) const;
};

} // namespace quillmere
