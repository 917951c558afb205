import QtQuick
import Quillmere

// The main window's own background: every layer keeps the window's rounded
// shape itself, so nothing has to be masked.
Item {
    id: background

    property bool dark
    property color accent
    property real cornerRadius: 24

    PlatformColors { id: colors; dark: background.dark }
    QuillmerePalette { id: windowPalette; dark: background.dark; accent: background.accent }

    Rectangle {
        anchors.fill: parent
        radius: background.cornerRadius
        color: colors.windowUltraThinMaterial
    }
    GradientFill {
        anchors.fill: parent
        radius: background.cornerRadius
        colors: windowPalette.windowGradient
    }
    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 150
        clip: true
        GradientFill {
            width: parent.width
            height: parent.height + 24
            radius: background.cornerRadius
            direction: "vertical"
            colors: windowPalette.windowTopHighlight
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: background.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, background.dark ? 0.08 : 0.28)
    }
}
