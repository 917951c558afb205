import QtQuick
import QtQuick.Templates as T
import Quillmere

// A switch of the settings window. It shows `isOn`, which its owner binds to
// the model; a click, Space or Return emits flipRequested and the owner
// flips the model, which the switch then follows.
T.Switch {
    id: control

    property bool isOn
    property bool dark
    property color accent
    signal flipRequested()

    PlatformColors { id: colors; dark: control.dark }

    checked: isOn
    onClicked: {
        control.flipRequested();
        control.checked = Qt.binding(() => control.isOn);
    }
    implicitWidth: 40
    implicitHeight: 22
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Keys.onReturnPressed: control.flipRequested()
    Keys.onEnterPressed: control.flipRequested()

    indicator: null
    contentItem: null

    Rectangle {
        objectName: "switchTrack"
        anchors.fill: parent
        radius: height / 2
        // Off, the track stands out from its section at 3:1.
        color: control.checked ? control.accent : (control.dark ? "#8e8e93" : "#7c7c80")
        Behavior on color { ColorAnimation { duration: 140; easing.type: Easing.OutQuad } }

        Rectangle {
            width: parent.height - 4
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? parent.width - width - 2 : 2
            color: "white"
            Behavior on x { NumberAnimation { duration: 140; easing.type: Easing.OutQuad } }
        }

        FocusRing {
            shown: control.visualFocus
            controlRadius: height / 2
            border.color: control.accent
        }
    }
}
