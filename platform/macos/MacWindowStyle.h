#pragma once

#include <QObject>

class QWindow;

namespace quillmere::macos {

// Gives the application's windows the AppKit behaviour Qt has no flag for:
// the permission guide floats on the status window level on every space and
// stays while the application is inactive (the user is in System Settings);
// the other frameless windows move to the active space. Install it on the
// application object.
class MacWindowStyle final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;

    static constexpr long statusWindowLevel = 25;
    // Move to the active space, stationary, full-screen auxiliary, auxiliary.
    static constexpr unsigned long guideCollectionBehavior = 131346;
    // Move to the active space, managed.
    static constexpr unsigned long windowCollectionBehavior = 6;

private:
    static void apply(QWindow& window);
};

} // namespace quillmere::macos
