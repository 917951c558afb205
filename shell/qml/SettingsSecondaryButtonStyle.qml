import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// The settings window's link buttons: a symbol and a title in blue on a soft
// blue-tinted rounded rectangle.
Button {
    id: button

    property string systemImage
    property bool dark

    property color accent: Qt.rgba(0.03, 0.47, 0.98, 1)
    property color accentText: accent

    SettingsPalette { id: settingsPalette; dark: button.dark; accent: button.accent; accentText: button.accentText }

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    // Return and Enter press it too, as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    scale: pressed ? 0.98 : 1.0
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    contentItem: Row {
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: button.systemImage
            size: 13
            color: settingsPalette.accentText
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: settingsPalette.accentText
        }
    }

    background: Item {
        GradientFill {
            anchors.fill: parent
            radius: 8
            colors: settingsPalette.secondaryButtonGradient(button.pressed)
        }
        Rectangle {
            objectName: "buttonFace"
            anchors.fill: parent
            radius: 8
            color: "transparent"
            // An outline at 3:1 against the section behind it.
            border.width: 1
            border.color: settingsPalette.tone(settingsPalette.accentText, button.pressed ? 0.9 : 0.75)
            Behavior on border.color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
        }
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: 8
        border.color: button.accent
    }
}
