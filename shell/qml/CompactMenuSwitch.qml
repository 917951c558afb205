import QtQuick
import Quillmere

// The small capsule switch of a status-menu row. It only shows the state:
// the whole row is the target that flips it.
Item {
    id: control

    property bool isOn
    property bool isEnabled: true
    property bool dark
    property color accent: colors.blue

    PlatformColors { id: colors; dark: control.dark }

    opacity: isEnabled ? 1.0 : 0.48
    implicitWidth: 34
    implicitHeight: 18

    Rectangle {
        objectName: "switchTrack"
        anchors.fill: parent
        radius: height / 2
        // Off, the track still stands out from the menu at 3:1.
        color: control.isOn ? control.accent : (control.dark ? "#8e8e93" : "#7c7c80")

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
