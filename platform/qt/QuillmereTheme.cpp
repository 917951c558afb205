#include "QuillmereTheme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace quillmere {

QuillmereTheme::QuillmereTheme(QObject* parent) : QObject(parent) {
    readPalette();
    if (qApp) {
        qApp->installEventFilter(this);
    }
}

bool QuillmereTheme::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
        readPalette();
        Q_EMIT changed();
    }
    return QObject::eventFilter(watched, event);
}

void QuillmereTheme::readPalette() {
    const QPalette palette = QGuiApplication::palette();
    dark_ = palette.color(QPalette::Window).lightness() <
            palette.color(QPalette::WindowText).lightness();
    accent_ = palette.color(QPalette::Highlight);
}

} // namespace quillmere
