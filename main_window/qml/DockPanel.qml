import QtQuick
import Quillmere

// The rounded translucent card that frames each of the main window's panels.
// Children become the panel's content.
Item {
    id: panel

    property bool dark
    property color accent
    default property alias content: contentArea.data

    PlatformColors { id: colors; dark: panel.dark }
    QuillmerePalette { id: windowPalette; dark: panel.dark; accent: panel.accent }

    Shadow {
        anchors.fill: surface
        blur: 18
        cornerRadius: 12
        offsetX: -8
        offsetY: -8
        color: Qt.rgba(1, 1, 1, panel.dark ? 0.03 : 0.28)
    }

    Shadow {
        anchors.fill: surface
        blur: 20
        cornerRadius: 12
        offsetY: 12
        color: Qt.rgba(0, 0, 0, panel.dark ? 0.396 : 0.18)
    }

    Item {
        id: surface
        anchors.fill: parent

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: colors.thinMaterial
        }
        GradientFill {
            anchors.fill: parent
            radius: 12
            colors: windowPalette.panelOverlayGradient
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 0.8
            border.color: Qt.rgba(1, 1, 1, panel.dark ? 0.22 : 0.5)
        }
    }

    Item {
        id: contentArea
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 9
        anchors.bottomMargin: 9
    }
}
