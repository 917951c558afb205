import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// A large push button of the alert; the default one is filled with the accent
// colour.
Button {
    id: button

    property bool isDefault
    property bool dark
    property color accent

    PlatformColors { id: colors; dark: button.dark }

    implicitHeight: 30
    font.pixelSize: 13
    focusPolicy: Qt.TabFocus
    // Return and Enter press it too, as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.isDefault ? "white" : colors.label
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: 7
        color: button.isDefault
            ? (button.pressed ? Qt.darker(button.accent, 1.15) : button.accent)
            : (button.dark ? Qt.rgba(1, 1, 1, button.pressed ? 0.24 : 0.16) : Qt.rgba(1, 1, 1, button.pressed ? 0.7 : 1))
        border.width: button.isDefault ? 0 : 0.8
        border.color: button.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.14)
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: 7
        border.color: button.accent
    }
}
