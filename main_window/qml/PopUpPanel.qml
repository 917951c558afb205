import QtQuick
import QtQuick.Layouts
import Quillmere

// The panel that keeps the dock from popping up on any display.
DockPanel {
    id: panel

    objectName: "preventPopUpPanel"
    // Grows rather than let a two-line hint push the buttons into
    // the panel's padding.
    Layout.preferredHeight: Math.max(121, hideColumn.implicitHeight + 18)

    required property var model
    property color accentFill
    property color accentText
    readonly property bool preventingPopUp: panel.model.mode === "preventPopUp"

    function t(english, chinese) {
        return panel.model.isChinese ? chinese : english;
    }

    PlatformColors { id: colors; dark: panel.dark }

    ColumnLayout {
        id: hideColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 18

            PanelIcon {
                systemImage: "eye.slash"
                tint: panel.preventingPopUp ? panel.accentFill : colors.gray
                Behavior on tint { ColorAnimation { duration: 280; easing.type: Easing.OutCubic } }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 7
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Layout.fillWidth: true
                    text: panel.t("Prevent Dock Pop-Up", "防止 Dock 弹出")
                    font.pixelSize: 18
                    font.bold: true
                    color: colors.label
                    elide: Text.ElideRight
                }
                WrappingText {
                    id: hideDescription
                    Layout.fillWidth: true
                    // Room for both lines in either mode, so the
                    // header stays put when the hint changes.
                    Layout.preferredHeight: Math.ceil(hideDescriptionMetrics.lineSpacing * 2)
                    verticalAlignment: Text.AlignTop
                    plainText: panel.model.hideDescriptionText
                    font.pixelSize: 13
                    color: colors.secondaryLabel
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    FontMetrics {
                        id: hideDescriptionMetrics
                        font: hideDescription.font
                    }
                }
            }
            StatusPill {
                Layout.minimumWidth: implicitWidth
                text: panel.model.hideStatusText
                isActive: panel.preventingPopUp
                dark: panel.dark
                accent: panel.accent
                accentText: panel.accentText
            }
        }

        RowLayout {
            id: actionRow
            Layout.fillWidth: true
            Layout.minimumHeight: 34
            Layout.topMargin: 4
            spacing: panel.preventingPopUp ? 10 : 0
            Behavior on spacing { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }

            SecondaryActionButtonStyle {
                objectName: "popUpButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 34
                text: panel.model.hideButtonTitle
                systemImage: panel.preventingPopUp ? "eye" : "eye.slash"
                isActive: panel.preventingPopUp
                dark: panel.dark
                accent: panel.accent
                accentText: panel.accentText
                onClicked: panel.model.toggleHideDockOnAllDisplays()
            }

            // Slides in from the trailing edge while the block is on.
            Item {
                id: dockSettingsSlot
                Layout.preferredWidth: panel.preventingPopUp ? 190 : 0
                Layout.preferredHeight: 34
                clip: true
                Behavior on Layout.preferredWidth { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }

                SecondaryActionButtonStyle {
                    objectName: "dockSettingsButton"
                    width: 190
                    height: 34
                    x: panel.preventingPopUp ? 0 : 190
                    opacity: panel.preventingPopUp ? 1 : 0
                    visible: opacity > 0
                Accessible.ignored: !visible
                    text: panel.t("Open Dock Settings", "打开 Dock 设置")
                    systemImage: "gearshape"
                    isActive: false
                    dark: panel.dark
                    accent: panel.accent
                    accentText: panel.accentText
                    onClicked: panel.model.openDesktopAndDockSettings()
                    Behavior on x { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
                    Behavior on opacity { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
                }
            }
        }
    }
}
