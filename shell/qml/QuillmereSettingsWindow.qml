import QtQuick
import QtQuick.Window
import Quillmere

// The settings window: frameless, fixed in size, rounded; dragging its
// background moves it.
Window {
    id: window

    required property var model
    required property var windows
    required property var theme
    // Opaque and cut to its rounded shape when nothing composites it.
    property bool composited: true
    readonly property int cornerRadius: 28
    // Room around the surface for the window's own shadow.
    property int shadowMargin: 0

    title: "Quillmere Settings"
    width: 420 + 2 * shadowMargin
    height: 476 + 2 * shadowMargin
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: composited ? "transparent" : colors.windowBackground
    flags: Qt.Window | Qt.FramelessWindowHint

    PlatformColors { id: colors; dark: window.theme.dark }

    WindowShadow {
        anchors.fill: view
        visible: window.shadowMargin > 0
        cornerRadius: window.cornerRadius
        dark: window.theme.dark
    }

    MouseArea {
        anchors.fill: view
        onPressed: window.startSystemMove()
    }

    QuillmereSettingsView {
        id: view
        x: window.shadowMargin
        y: window.shadowMargin
        model: window.model
        windows: window.windows
        theme: window.theme
        cornerRadius: window.cornerRadius
    }
}
