#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quillmere {

// Qt breaks a Chinese line between any two characters. The words of the
// interface's Chinese texts get a word joiner (U+2060) between their
// characters for display, so that a line breaks between words; what a screen
// reader reads and the clipboard takes stays the text as written.
class ChineseWords : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString keptWhole(const QString& text);
};

} // namespace quillmere
