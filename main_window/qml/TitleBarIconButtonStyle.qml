import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// The round glass button of the title bar, showing one symbol.
Button {
    id: button

    property string systemImage
    property real symbolSize: 18
    property bool dark
    // The focus ring's colour.
    property color accent

    PlatformColors { id: colors; dark: button.dark }

    implicitWidth: 34
    implicitHeight: 34
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    // Return and Enter press it too, as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    scale: pressed ? 0.96 : 1.0

    contentItem: Symbol {
        name: button.systemImage
        size: button.symbolSize
        color: button.dark ? colors.alpha(colors.label, 0.84) : Qt.rgba(0.16, 0.22, 0.34, 1)
    }

    background: Item {
        implicitWidth: 34
        implicitHeight: 34

        Shadow {
            anchors.fill: parent
            blur: 8
            cornerRadius: width / 2
            offsetY: 4
            color: Qt.rgba(0, 0, 0, button.dark ? 0.22 : 0.1)
        }
        Item {
            anchors.fill: parent
            opacity: button.pressed ? 0.62 : 1

            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: colors.thinMaterial
            }
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: Qt.rgba(1, 1, 1, button.dark ? (button.pressed ? 0.075 : 0.14) : (button.pressed ? 0.12 : 0.32))
                border.width: 0.7
                border.color: Qt.rgba(1, 1, 1, button.dark ? 0.22 : 0.5)
            }
        }
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: width / 2
        border.color: button.accent
    }
}
