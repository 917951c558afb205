import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// The main window's filled action button: a symbol and a title on a tinted
// rounded rectangle. It has no look of its own when disabled.
Button {
    id: button

    property string systemImage
    property color tint
    // The focus ring's colour.
    property color accent

    implicitHeight: 38
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    // Return and Enter press it too, as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    scale: pressed ? 0.995 : 1.0

    contentItem: Item {
        implicitHeight: 38
        Row {
            anchors.centerIn: parent
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: button.systemImage
                size: 15
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: "white"
            }
        }
    }

    // The platform's single-colour gradient: a little lighter at the top,
    // a little darker at the bottom.
    background: Rectangle {
        radius: 8
        opacity: button.pressed ? 0.82 : 1
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.lighter(button.tint, 1.12) }
            GradientStop { position: 1; color: Qt.darker(button.tint, 1.06) }
        }
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: 8
        border.color: button.accent
    }
}
