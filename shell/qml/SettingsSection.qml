import QtQuick
import QtQuick.Layouts
import Quillmere

// A tinted glass card holding one group of settings under a symbol and title.
// Children become the section's content; it lifts slightly under the pointer.
Item {
    id: section

    property string systemImage
    property string title
    property color tint
    property color backgroundTint
    property bool dark
    default property alias content: contentColumn.data

    readonly property bool isHovered: hover.hovered

    implicitHeight: stack.implicitHeight + 20
    scale: isHovered ? 1.006 : 1.0
    Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }

    PlatformColors { id: colors; dark: section.dark }

    HoverHandler {
        id: hover
    }

    Shadow {
        anchors.fill: parent
        blur: section.isHovered ? 12 : 8
        cornerRadius: 10
        offsetY: section.isHovered ? 5 : 3
        color: colors.alpha(section.backgroundTint, section.dark ? (section.isHovered ? 0.16 : 0.08) : (section.isHovered ? 0.12 : 0.06))
        Behavior on offsetY { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutQuad } }
    }
    Shadow {
        anchors.fill: parent
        blur: section.isHovered ? 12 : 8
        cornerRadius: 10
        offsetY: section.isHovered ? 5 : 3
        color: Qt.rgba(0, 0, 0, section.dark ? (section.isHovered ? 0.18 : 0.12) : (section.isHovered ? 0.045 : 0.025))
        Behavior on offsetY { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }
        Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutQuad } }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: colors.thinMaterial
    }
    GradientFill {
        anchors.fill: parent
        radius: 10
        colors: [section.dark ? Qt.rgba(0.145, 0.18, 0.22, section.isHovered ? 0.92 : 0.72) : Qt.rgba(1, 1, 1, 0.42),
                 colors.alpha(section.backgroundTint, section.isHovered ? 0.16 : 0.1)]
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 0.8
        border.color: Qt.rgba(1, 1, 1, section.dark ? 0.22 : 0.38)
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 0.8
        border.color: colors.alpha(section.backgroundTint, section.dark ? (section.isHovered ? 0.38 : 0.24) : (section.isHovered ? 0.26 : 0.14))
        Behavior on border.color { ColorAnimation { duration: 160; easing.type: Easing.OutQuad } }
    }

    ColumnLayout {
        id: stack
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 12

        RowLayout {
            spacing: 10
            Symbol {
                Layout.preferredWidth: 20
                name: section.systemImage
                size: 15
                color: section.tint
                scale: section.isHovered ? 1.06 : 1.0
                Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutQuad } }
            }
            Text {
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: section.title
                font.pixelSize: 14
                font.bold: true
                color: colors.alpha(colors.label, 0.88)
            }
        }

        ColumnLayout {
            id: contentColumn
            Layout.fillWidth: true
            spacing: 0
        }
    }
}
