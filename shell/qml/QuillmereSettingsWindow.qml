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

    title: "Quillmere Settings"
    width: 420
    height: 476
    minimumWidth: 420
    maximumWidth: 420
    minimumHeight: 476
    maximumHeight: 476
    color: composited ? "transparent" : colors.windowBackground
    flags: Qt.Window | Qt.FramelessWindowHint

    PlatformColors { id: colors; dark: window.theme.dark }

    MouseArea {
        anchors.fill: parent
        onPressed: window.startSystemMove()
    }

    QuillmereSettingsView {
        model: window.model
        windows: window.windows
        theme: window.theme
        cornerRadius: window.cornerRadius
    }
}
