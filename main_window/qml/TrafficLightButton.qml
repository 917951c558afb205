import QtQuick
import QtQuick.Templates as T
import Quillmere

// One of the title bar's round window buttons.
T.AbstractButton {
    id: button

    property color color
    property color stroke
    property color hoverIconColor
    property string hoverSystemImage
    property bool showsHoverIcon
    // The focus ring's colour.
    property color accent

    readonly property bool isHovered: hover.hovered

    implicitWidth: 14
    implicitHeight: 14
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    Item {
        id: face
        anchors.fill: parent
        scale: button.isHovered ? 1.1 : 1.0
        Behavior on scale { NumberAnimation { duration: 140; easing.type: Easing.OutQuad } }

        Shadow {
            anchors.fill: parent
            blur: 5
            cornerRadius: width / 2
            offsetY: 2
            color: Qt.rgba(button.color.r, button.color.g, button.color.b, button.isHovered ? 0.26 : 0)
            Behavior on color { ColorAnimation { duration: 140; easing.type: Easing.OutQuad } }
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.color
            border.width: 0.7
            border.color: Qt.rgba(button.stroke.r, button.stroke.g, button.stroke.b, 0.55)
        }
        Symbol {
            anchors.centerIn: parent
            name: button.hoverSystemImage
            size: 8.5
            color: button.hoverIconColor
            opacity: button.showsHoverIcon ? 1 : 0
        }
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: 7
        border.color: button.accent
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.ArrowCursor
    }
}
