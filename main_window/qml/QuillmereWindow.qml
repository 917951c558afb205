import QtQuick
import QtQuick.Window
import Quillmere

// The main window: frameless, fixed in size, its rounded surface drawn by
// ContentView on a clear background. Dragging the background moves it.
Window {
    id: window

    required property var model
    required property var windows
    required property var theme
    // Without a compositing manager the clear corners would show black: the
    // window is then opaque and cut to its rounded shape instead.
    property bool composited: true
    readonly property int cornerRadius: 24

    title: "Quillmere"
    width: 700
    height: 516
    minimumWidth: 700
    maximumWidth: 700
    minimumHeight: 516
    maximumHeight: 516
    color: composited ? "transparent" : colors.windowBackground
    flags: Qt.Window | Qt.FramelessWindowHint

    PlatformColors { id: colors; dark: window.theme.dark }

    onVisibleChanged: if (visible) content.appear()
    Component.onCompleted: if (visible) content.appear()

    MouseArea {
        anchors.fill: parent
        onPressed: window.startSystemMove()
    }

    ContentView {
        id: content
        model: window.model
        windows: window.windows
        theme: window.theme
        shown: window.visible && window.visibility !== Window.Minimized
    }
}
