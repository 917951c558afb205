#include "MacWindowStyle.h"

#import <AppKit/AppKit.h>
#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace quillmere::macos {

bool MacWindowStyle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            // Qt sets its own level and behaviour while it shows the window; ours come after.
            QMetaObject::invokeMethod(
                this,
                [target = QPointer<QWindow>(window)] {
                    if (target) {
                        apply(*target);
                    }
                },
                Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void MacWindowStyle::apply(QWindow& window) {
    NSView* view = reinterpret_cast<NSView*>(window.winId());
    NSWindow* native = view.window;
    if (native == nil || window.type() == Qt::Popup) {
        return;
    }
    const Qt::WindowFlags flags = window.flags();
    if (window.type() == Qt::Tool && flags.testFlag(Qt::WindowStaysOnTopHint)) {
        native.level = statusWindowLevel;
        native.collectionBehavior = guideCollectionBehavior;
        native.hidesOnDeactivate = NO;
        if ([native isKindOfClass:[NSPanel class]]) {
            id panel = native;
            [panel setFloatingPanel:YES];
        }
    } else if (flags.testFlag(Qt::FramelessWindowHint)) {
        native.collectionBehavior = windowCollectionBehavior;
    }
}

} // namespace quillmere::macos
