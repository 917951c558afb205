/*
 * Replaces Qt's accessible object for the application with one that appends the visible pop-up
 * windows after Qt's own children. Counting, lookup by index and the reverse lookup share that
 * order, and each call lists the pop-ups afresh, so opening or closing one needs no update here.
 */
#include "PopupAccessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QGuiApplication>
#include <QList>
#include <QWindow>

namespace quillmere {

namespace {

QList<QWindow*> shownPopups() {
    QList<QWindow*> popups;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Popup && window->isVisible() && window->accessibleRoot()) {
            popups.append(window);
        }
    }
    return popups;
}

class ApplicationWithPopups final : public QAccessibleApplication {
public:
    int childCount() const override {
        return QAccessibleApplication::childCount() + static_cast<int>(shownPopups().size());
    }

    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleApplication::childCount();
        if (index < own) {
            return QAccessibleApplication::child(index);
        }
        const QList<QWindow*> popups = shownPopups();
        // With 2 children of Qt's own and one pop-up, index 2 gives popups.at(0), and index 3
        // gives null, as does an index kept from before a pop-up closed.
        return index - own < popups.size() ? popups.at(index - own)->accessibleRoot() : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const int index = QAccessibleApplication::indexOfChild(child); index >= 0) {
            return index;
        }
        const QList<QWindow*> popups = shownPopups();
        for (int i = 0; i < popups.size(); ++i) {
            if (popups.at(i)->accessibleRoot() == child) {
                // The inverse of child(): pop-up i sits i places after Qt's own children.
                return QAccessibleApplication::childCount() + i;
            }
        }
        return -1;
    }
};

QAccessibleInterface* applicationFactory(const QString& className, QObject* object) {
    // Asked for each class from the most derived one up: answer the first.
    if (object && object == QCoreApplication::instance() &&
        className == QLatin1String(object->metaObject()->className())) {
        return new ApplicationWithPopups;
    }
    // Null lets Qt go on to its other factories and to the base classes.
    return nullptr;
}

} // namespace

void PopupAccessibility::install() {
    QAccessible::installFactory(applicationFactory);
}

} // namespace quillmere
