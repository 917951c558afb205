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
    property string guideState: "checking"
    property string appFileUrl
    signal closeRequested()

    width: 360
    height: 500
    minimumWidth: 360
    maximumWidth: 360
    minimumHeight: 500
    maximumHeight: 500
    color: composited ? "transparent" : colors.windowBackground
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus

    PlatformColors { id: colors; dark: window.theme.dark }

    MouseArea {
        anchors.fill: parent
        onPressed: window.startSystemMove()
    }

    QuillmerePermissionGuideView {
        guideState: window.guideState
        isChinese: window.texts.isChinese
        words: window.texts.platformTexts
        dark: window.theme.dark
        accentFill: window.theme.accentFill
        appFileUrl: window.appFileUrl
        onClose: window.closeRequested()
    }
}
