import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// The settings window's round close button, showing one symbol.
Button {
    id: button

    property string systemImage
    property real symbolSize: 12
    property bool dark

    PlatformColors { id: colors; dark: button.dark }
    property color accent: Qt.rgba(0.03, 0.47, 0.98, 1)
    property color accentText: accent

    SettingsPalette { id: settingsPalette; dark: button.dark; accent: button.accent; accentText: button.accentText }

    implicitWidth: 28
    implicitHeight: 28
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    // Return and Enter press it too, as Space does.
    Keys.onReturnPressed: button.clicked()
    Keys.onEnterPressed: button.clicked()
    scale: pressed ? 0.94 : 1.0
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutQuad } }

    contentItem: Symbol {
        name: button.systemImage
        size: button.symbolSize
        color: button.pressed ? settingsPalette.indigo : colors.secondaryLabel
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }

    background: Rectangle {
        radius: width / 2
        color: button.pressed ? colors.alpha(settingsPalette.blue, 0.18) : colors.alpha(colors.secondaryLabel, 0.1)
        Behavior on color { ColorAnimation { duration: 120; easing.type: Easing.OutQuad } }
    }

    FocusRing {
        shown: button.visualFocus
        controlRadius: width / 2
        border.color: button.accent
    }
}
