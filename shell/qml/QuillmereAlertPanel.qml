import QtQuick
import QtQuick.Window
import Quillmere

// The modal permission alert. Return opens the settings, Escape is "Not Now";
// closing it from the title bar counts as "Not Now" on the application's side.
Window {
    id: window

    required property var texts
    required property var theme
    signal openSettingsRequested()
    signal cancelRequested()

    title: "Quillmere"
    width: 480
    height: 372
    minimumWidth: 480
    maximumWidth: 480
    minimumHeight: 372
    maximumHeight: 372
    modality: Qt.ApplicationModal
    flags: Qt.Dialog | Qt.WindowTitleHint | Qt.WindowCloseButtonHint
    color: colors.windowBackground

    PlatformColors { id: colors; dark: window.theme.dark }

    // Only the keyboard's window's shortcuts answer (see QuillmereWindow.qml).
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: window.activeFocusItem !== null
        onActivated: window.openSettingsRequested()
    }
    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        enabled: window.activeFocusItem !== null
        onActivated: window.cancelRequested()
    }

    // Dragging the background moves the panel.
    MouseArea {
        anchors.fill: parent
        onPressed: window.startSystemMove()
    }

    QuillmereAccessibilityPermissionAlertView {
        anchors.fill: parent
        isChinese: window.texts.isChinese
        words: window.texts.platformTexts
        dark: window.theme.dark
        accent: window.theme.accentFill
        onOpenSettings: window.openSettingsRequested()
        onCancel: window.cancelRequested()
    }
}
