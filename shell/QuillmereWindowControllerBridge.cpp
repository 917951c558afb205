/*
 * Passes each window call from QML straight to the controller, so that requests from the views and
 * from C++ take the same path.
 */
#include "QuillmereWindowControllerBridge.h"

#include "QuillmereWindowController.h"

namespace quillmere {

QuillmereWindowControllerBridge::QuillmereWindowControllerBridge(
    QuillmereWindowController& controller, QObject* parent)
    : QObject(parent), controller_(controller) {}

void QuillmereWindowControllerBridge::show() {
    controller_.show();
}

void QuillmereWindowControllerBridge::showSettings() {
    controller_.showSettings();
}

void QuillmereWindowControllerBridge::closeMainWindow() {
    // The calling QML may belong to the window being closed; it survives the call because the
    // controller deletes windows later.
    controller_.closeMainWindow();
}

void QuillmereWindowControllerBridge::minimizeMainWindow() {
    controller_.minimizeMainWindow();
}

void QuillmereWindowControllerBridge::closeSettingsWindow() {
    controller_.closeSettingsWindow();
}

} // namespace quillmere
