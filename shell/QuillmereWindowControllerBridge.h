/*
 * Gives QML a narrow handle on the window controller: a few calls without arguments or results,
 * and none of its window pointers.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quillmere {

class QuillmereWindowController;

// The window operations the windows' QML may call.
class QuillmereWindowControllerBridge final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")

public:
    explicit QuillmereWindowControllerBridge(QuillmereWindowController& controller,
                                             QObject* parent = nullptr);

    Q_INVOKABLE void show();
    Q_INVOKABLE void showSettings();
    Q_INVOKABLE void closeMainWindow();
    Q_INVOKABLE void minimizeMainWindow();
    Q_INVOKABLE void closeSettingsWindow();

private:
    // Held by reference, so the controller must outlive this object; it ensures that by creating
    // it as its child.
    QuillmereWindowController& controller_;
};

} // namespace quillmere
