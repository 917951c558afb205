import QtQuick
import Quillmere

// A capsule naming a panel's state; it grows sideways and never wraps.
Item {
    id: pill

    property string text
    property bool isActive
    property bool dark
    property color accent
    property color accentText

    PlatformColors { id: colors; dark: pill.dark }

    Accessible.role: Accessible.StaticText
    Accessible.name: pill.text

    implicitWidth: label.implicitWidth + 26
    implicitHeight: label.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: colors.ultraThinMaterial
    }
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.isActive ? colors.alpha(pill.accent, pill.dark ? 0.24 : 0.14) : (pill.dark ? Qt.rgba(1, 1, 1, 0.095) : Qt.rgba(0, 0, 0, 0.05))
        border.width: 0.7
        border.color: Qt.rgba(1, 1, 1, pill.dark ? 0.22 : 0.5)
        Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.InOutQuad } }
    }
    Text {
        id: label
        Accessible.ignored: true
        anchors.centerIn: parent
        text: pill.text
        font.pixelSize: 13
        font.bold: true
        color: pill.isActive ? pill.accentText : colors.secondaryLabel
        Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.InOutQuad } }
    }
}
