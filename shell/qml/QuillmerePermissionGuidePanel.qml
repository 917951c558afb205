import QtQuick
import QtQuick.Window
import Quillmere

// The floating guide shown while Quillmere waits for the permission. It stays
// on top and does not take the focus as it opens. On Linux the window manager
// gives it the desktop's title bar; elsewhere dragging its background moves it.
// Escape and Ctrl+W close it.
Window {
    id: window

    required property var texts
    required property var theme
    // Opaque and cut to its rounded shape when nothing composites it.
    property bool composited: true
    readonly property int cornerRadius: systemFrame ? 0 : 12
    // Room around the surface for the window's own shadow.
    property int shadowMargin: 0
    property string guideState: "checking"
    property string appFileUrl
    // Whether the window manager draws the title bar and the window's edge.
    property bool systemFrame: Qt.platform.os === "linux"
    signal closeRequested()
    signal openPermissionPlaceRequested()

    title: window.texts.isChinese ? "Quillmere 权限指引" : "Quillmere Permission Guide"
    width: 360 + 2 * shadowMargin
    height: 500 + 2 * shadowMargin
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: composited && !systemFrame ? "transparent" : colors.windowBackground
    flags: systemFrame ? Qt.Tool | Qt.WindowStaysOnTopHint : Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint

    // Only the keyboard's window's shortcuts answer (see QuillmereWindow.qml).
    Shortcut {
        sequences: ["Escape", "Ctrl+W"]
        enabled: window.activeFocusItem !== null
        onActivated: window.closeRequested()
    }

    PlatformColors { id: colors; dark: window.theme.dark }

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

    QuillmerePermissionGuideView {
        id: view
        x: window.shadowMargin
        y: window.shadowMargin
        guideState: window.guideState
        isChinese: window.texts.isChinese
        words: window.texts.platformTexts
        dark: window.theme.dark
        accentFill: window.theme.accentFill
        appFileUrl: window.appFileUrl
        systemFrame: window.systemFrame
        onClose: window.closeRequested()
        onOpenPermissionPlace: window.openPermissionPlaceRequested()
    }
}
