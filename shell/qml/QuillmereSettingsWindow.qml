import QtQuick
import QtQuick.Window
import Quillmere

// The settings window. On Linux the window manager gives it the desktop's
// title bar, and it can be resized down to the size that still shows every
// section whole; elsewhere it is frameless, fixed in size and rounded, and
// dragging its background moves it. Escape and Ctrl+W close it.
Window {
    id: window

    required property var model
    required property var windows
    required property var theme
    // Whether the window manager draws the title bar and the window's edge.
    property bool systemFrame: Qt.platform.os === "linux"
    // Opaque and cut to its rounded shape when nothing composites it.
    property bool composited: true
    readonly property int cornerRadius: systemFrame ? 0 : 28
    // Room around the surface for the window's own shadow.
    property int shadowMargin: 0
    readonly property int minimumFramedWidth: 420

    title: window.model.isChinese ? "Quillmere 设置" : "Quillmere Settings"
    // Wide enough that the sections stay short; never taller than the screen,
    // where the sections scroll instead.
    readonly property int fittingHeight: Screen.desktopAvailableHeight > 0 ? Math.min(Math.ceil(view.requiredHeight), Screen.desktopAvailableHeight - 48) : Math.ceil(view.requiredHeight)
    width: systemFrame ? 500 : 420 + 2 * shadowMargin
    height: systemFrame ? fittingHeight : 476 + 2 * shadowMargin
    minimumWidth: systemFrame ? minimumFramedWidth : width
    maximumWidth: systemFrame ? 16777215 : width
    minimumHeight: systemFrame ? fittingHeight : height
    maximumHeight: systemFrame ? 16777215 : height
    color: composited && !systemFrame ? "transparent" : colors.windowBackground
    flags: systemFrame ? Qt.Window : Qt.Window | Qt.FramelessWindowHint

    PlatformColors { id: colors; dark: window.theme.dark }

    // An open drop-down list takes Escape first and closes.
    // Only the keyboard's window's shortcuts answer (see QuillmereWindow.qml).
    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        enabled: window.activeFocusItem !== null
        onActivated: window.windows.closeSettingsWindow()
    }

    WindowShadow {
        anchors.fill: view
        visible: window.shadowMargin > 0
        cornerRadius: window.cornerRadius
        dark: window.theme.dark
    }

    MouseArea {
        anchors.fill: view
        enabled: !window.systemFrame
        onPressed: window.startSystemMove()
    }

    QuillmereSettingsView {
        id: view
        x: window.shadowMargin
        y: window.shadowMargin
        width: window.width - 2 * window.shadowMargin
        height: window.height - 2 * window.shadowMargin
        model: window.model
        windows: window.windows
        theme: window.theme
        cornerRadius: window.cornerRadius
        systemFrame: window.systemFrame
    }
}
