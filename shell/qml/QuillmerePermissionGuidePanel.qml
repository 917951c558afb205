import QtQuick
import QtQuick.Window
import Quillmere

// The floating guide shown while Quillmere waits for the permission. It stays
// on top without taking the focus; dragging its background moves it.
Window {
    id: window

    required property var texts
    required property var theme
    // Opaque and cut to its rounded shape when nothing composites it.
    property bool composited: true
    readonly property int cornerRadius: 12
    // Room around the surface for the window's own shadow.
    property int shadowMargin: 0
    property string guideState: "checking"
    property string appFileUrl
    signal closeRequested()

    width: 360 + 2 * shadowMargin
    height: 500 + 2 * shadowMargin
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    color: composited ? "transparent" : colors.windowBackground
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus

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
        onClose: window.closeRequested()
    }
}
