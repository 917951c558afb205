#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>
#include <deque>

namespace quillmere {

class QmlWindowFactory;
class QuillmereWindowControllerBridge;

// Owns at most one main window and one settings window: builds each on
// demand, places it, brings it to the front, keeps the settings window above
// the main window and moving with it, and destroys each when it closes (the
// next show builds a fresh one).
class QuillmereWindowController final : public QObject {
    Q_OBJECT

public:
    // The model bridge and the theme are handed to the windows' QML.
    QuillmereWindowController(QmlWindowFactory& factory, QObject* model, QObject* theme,
                              QObject* parent = nullptr);
    ~QuillmereWindowController() override;

    // Shows the main window; a new one, or one that is not visible, is centred
    // in the main screen's available area.
    void show();
    // Shows the main window, then the settings window centred over it.
    void showSettings();
    void closeMainWindow();
    void minimizeMainWindow();
    void closeSettingsWindow();

    QQuickWindow* mainWindow() const { return window_; }
    QQuickWindow* settingsWindow() const { return settingsWindow_; }

private:
    QQuickWindow* build(const QString& fileName);
    void windowWillClose(QQuickWindow* window);
    void bringToFront(QQuickWindow* window);
    void attachSettingsWindow();
    void followMainWindow();
    void settingsWindowMoved();

    QmlWindowFactory& factory_;
    QObject* model_;
    QObject* theme_;
    QuillmereWindowControllerBridge* bridge_;
    QPointer<QQuickWindow> window_;
    QPointer<QQuickWindow> settingsWindow_;
    bool settingsAttached_ = false;
    // Where the settings window stands relative to the main window.
    QPoint settingsOffset_;
    QPoint settingsSeen_;
    // Positions asked of the settings window and not yet reported back.
    std::deque<QPoint> settingsMoves_;
};

} // namespace quillmere
