import QtQuick
import Qt5Compat.GraphicalEffects as Effects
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

    Effects.RectangularGlow {
        anchors.fill: surface
        anchors.leftMargin: -8
        anchors.rightMargin: 8
        anchors.topMargin: -8
        anchors.bottomMargin: 8
        glowRadius: 18
        spread: 0
        cornerRadius: 12 + glowRadius
        color: Qt.rgba(1, 1, 1, panel.dark ? 0.03 : 0.28)
    }

    Effects.RectangularGlow {
        anchors.fill: surface
        anchors.topMargin: 12
        anchors.bottomMargin: -12
        glowRadius: 20
        spread: 0
        cornerRadius: 12 + glowRadius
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
