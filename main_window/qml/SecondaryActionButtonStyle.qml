import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// The pop-up panel's quieter buttons: a symbol and a title on a glass
// rounded rectangle, tinted with the accent colour while `isActive`.
Button {
    id: button

    property string systemImage
    property bool isActive
    property bool dark
    property color accent
    property color accentText

    PlatformColors { id: colors; dark: button.dark }
    QuillmerePalette { id: windowPalette; dark: button.dark; accent: button.accent }

    implicitHeight: 34
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    // Return and Enter press it too, as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    scale: pressed ? 0.99 : 1.0
    // The title's and the symbol's colour, changing as one.
    property color labelColor: button.isActive ? button.accentText : colors.alpha(colors.label, 0.82)
    Behavior on labelColor { ColorAnimation { duration: 280; easing.type: Easing.OutCubic } }

    contentItem: Item {
        implicitHeight: 34
        Row {
            anchors.centerIn: parent
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: button.systemImage
                size: 13
                color: button.labelColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: 13
                font.bold: true
                color: button.labelColor
            }
        }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: colors.ultraThinMaterial
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            objectName: "buttonFace"
            color: windowPalette.secondaryButtonFill(button.pressed)
            // An outline at 3:1 against the panel, so that the button reads as
            // one and not as a disabled patch of the panel.
            border.width: 1
            border.color: button.dark ? Qt.rgba(1, 1, 1, 0.45) : Qt.rgba(0, 0, 0, 0.5)
        }
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: 8
        border.color: button.accent
    }
}
