import QtQuick
import QtQuick.Layouts
import Quillmere

// The panel that pins the dock to the chosen display.
DockPanel {
    id: panel

    required property var model
    property color accentFill
    property color accentText
    readonly property bool pinned: panel.model.mode === "pin"

    function t(english, chinese) {
        return panel.model.isChinese ? chinese : english;
    }

    PlatformColors { id: colors; dark: panel.dark }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 18

            PanelIcon {
                systemImage: "lock"
                tint: panel.accentFill
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 7
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Layout.fillWidth: true
                    text: panel.t("Pin Dock to a Display", "固定 Dock 到指定显示器")
                    font.pixelSize: 18
                    font.bold: true
                    color: colors.label
                    elide: Text.ElideRight
                }
                WrappingText {
                    Layout.fillWidth: true
                    objectName: "pinSubtitle"
                    plainText: panel.model.pinNotice !== "" ? panel.model.pinNotice
                        : panel.model.dockNotice !== "" ? panel.model.dockNotice
                        : panel.t("Dock stays on the selected display", "Dock 固定在选中的显示器")
                    font.pixelSize: 13
                    color: colors.secondaryLabel
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                }
            }
            StatusPill {
                Layout.minimumWidth: implicitWidth
                text: panel.model.lockStatusText
                isActive: panel.pinned
                dark: panel.dark
                accent: panel.accent
                accentText: panel.accentText
            }
        }

        DisplayPicker {
            Layout.fillWidth: true
            Layout.preferredHeight: 154
            model: panel.model
            dark: panel.dark
            accent: panel.accent
            accentText: panel.accentText
            accentFill: panel.accentFill
        }

        PrimaryActionButtonStyle {
            objectName: "pinButton"
            Layout.fillWidth: true
            Layout.preferredHeight: 38
            Layout.topMargin: -4
            text: panel.model.lockButtonTitle
            systemImage: panel.model.pinSet ? "lock.open" : "lock"
            tint: panel.model.pinSet ? colors.redFill : panel.accentFill
            accent: panel.accent
            enabled: panel.model.hasSelectedDisplay
            onClicked: panel.model.toggleSelectedDisplayLock()
            Behavior on tint { ColorAnimation { duration: 220; easing.type: Easing.InOutQuad } }
        }
    }
}
