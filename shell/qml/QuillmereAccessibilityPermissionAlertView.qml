import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillmere

// The permission alert's content: why Quillmere asks for the permission,
// and the two ways on.
Item {
    id: root

    property bool isChinese
    property bool dark
    property color accent
    signal openSettings()
    signal cancel()

    function t(english, chinese) {
        return root.isChinese ? chinese : english;
    }

    PlatformColors { id: colors; dark: root.dark }

    width: 480
    implicitHeight: stack.implicitHeight + 48

    ColumnLayout {
        id: stack
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 24
        spacing: 14

        Item {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64

            Image {
                id: appIcon
                anchors.fill: parent
                source: "AppIcon.svg"
                sourceSize: Qt.size(128, 128)
                fillMode: Image.Stretch
            }
            Symbol {
                anchors.centerIn: parent
                visible: appIcon.status !== Image.Ready
                name: "dock.rectangle"
                size: 44
                color: root.accent
            }
        }

        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: root.t("Enable macOS Accessibility Permission", "需要开启 macOS“辅助功能”权限")
            font.pixelSize: 13
            font.bold: true
            color: colors.label
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.t("Quillmere uses this permission only when you enable Pin Dock or Prevent Dock Pop-Up. It checks whether the pointer reaches a display edge, then prevents unintended Dock activation.",
                             "Quillmere 仅在你启用固定 Dock 或防止 Dock 弹出时使用此权限，用于检测鼠标是否移到屏幕边缘，并阻止 Dock 意外弹出。")
                font.pixelSize: 11
                color: colors.secondaryLabel
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: root.t("It does not access keyboard input, screen contents, or files, and does not collect, record, or upload personal data. You can skip this for now and turn it off anytime in System Settings.",
                             "不会访问键盘输入、屏幕内容或文件，也不会收集、记录或上传个人数据。你可以暂不启用，并随时在系统设置中关闭此权限。")
                font.pixelSize: 11
                color: colors.secondaryLabel
                wrapMode: Text.Wrap
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 12

            AlertButton {
                objectName: "notNowButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: root.t("Not Now", "取消")
                dark: root.dark
                accent: root.accent
                onClicked: root.cancel()
            }
            AlertButton {
                objectName: "openSettingsButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: root.t("Open Privacy Settings", "打开隐私设置")
                isDefault: true
                dark: root.dark
                accent: root.accent
                onClicked: root.openSettings()
            }
        }
    }
}
