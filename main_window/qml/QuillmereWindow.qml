import QtQuick
import QtQuick.Window
import Quillmere

// The main window, fixed in size. On Linux the window manager gives it the
// desktop's own title bar; elsewhere it is frameless, its rounded surface
// drawn by ContentView on a clear background, and dragging the background
// moves it. Ctrl+W closes it.
Window {
    id: window

    required property var model
    required property var windows
    required property var theme
    // Whether the window manager draws the title bar and the window's edge.
    property bool systemFrame: Qt.platform.os === "linux"
    // Without a compositing manager the clear corners would show black: the
    // window is then opaque and cut to its rounded shape instead.
    property bool composited: true
    readonly property int cornerRadius: systemFrame ? 0 : 24
    // Room around the surface for the window's own shadow, which a
    // compositing window manager does not draw for clear frameless windows.
    property int shadowMargin: 0

    title: "Quillmere"
    width: 700 + 2 * shadowMargin
    height: 516 + 2 * shadowMargin
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: composited && !systemFrame ? "transparent" : colors.windowBackground
    flags: systemFrame ? Qt.Window : Qt.Window | Qt.FramelessWindowHint

    PlatformColors { id: colors; dark: window.theme.dark }

    onVisibleChanged: if (visible) content.appear()
    Component.onCompleted: if (visible) content.appear()

    // Qt 6.8 counts the shortcuts of the windows this one is a parent of as
    // its own, and the same key in two of them then does nothing: only the
    // shortcuts of the window that has the keyboard answer, here and in those
    // windows (a parent of the focused window counts as active too).
    Shortcut {
        sequence: "Ctrl+W"
        enabled: window.activeFocusItem !== null
        onActivated: window.windows.closeMainWindow()
    }

    WindowShadow {
        anchors.fill: content
        visible: window.shadowMargin > 0
        cornerRadius: window.cornerRadius
        dark: window.theme.dark
    }

    MouseArea {
        anchors.fill: content
        enabled: !window.systemFrame
        onPressed: window.startSystemMove()
    }

    ContentView {
        id: content
        x: window.shadowMargin
        y: window.shadowMargin
        model: window.model
        windows: window.windows
        theme: window.theme
        systemFrame: window.systemFrame
        shown: window.visible && window.visibility !== Window.Minimized
    }
}
