import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// The small capsule switch of a status-menu row.
Button {
    id: control

    property bool isOn
    property bool isEnabled: true
    property bool dark
    property color accent: colors.blue
    signal activated()

    PlatformColors { id: colors; dark: control.dark }

    enabled: isEnabled
    opacity: isEnabled ? 1.0 : 0.48
    implicitWidth: 34
    implicitHeight: 18
    padding: 0
    focusPolicy: Qt.NoFocus
    onClicked: control.activated()

    contentItem: Item {}

    background: Rectangle {
        implicitWidth: 34
        implicitHeight: 18
        radius: height / 2
        color: control.isOn ? control.accent : colors.alpha(colors.tertiaryLabel, 0.22)

        Shadow {
            anchors.fill: knob
            blur: 1
            cornerRadius: width / 2
            offsetY: 1
            color: Qt.rgba(0, 0, 0, 0.14)
        }
        Rectangle {
            id: knob
            width: 15
            height: 15
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.isOn ? parent.width - width - 1.5 : 1.5
            color: "white"
            Behavior on x { NumberAnimation { duration: 140; easing.type: Easing.OutQuad } }
        }
    }
}
