import QtQuick
import QtQuick.Layouts
import Quillmere

// The permission alert's content: why Quillmere asks for the permission,
// and the two ways on.
Item {
    id: root

    property bool isChinese
    // The system's own texts by name, each {english, chinese}.
    property var words: ({})
    property bool dark
    property color accent
    signal openSettings()
    signal cancel()

    function t(english, chinese) {
        return root.isChinese ? chinese : english;
    }
    // A text that names the system's places: its pair comes from the application.
    function pt(name) {
        const pair = root.words[name];
        return pair ? root.t(pair.english, pair.chinese) : "";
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
                sourceSize.width: 128
                sourceSize.height: 128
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

        WrappingText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            plainText: root.pt("alertTitle")
            font.pixelSize: 13
            font.bold: true
            color: colors.label
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            WrappingText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                plainText: root.pt("alertUse")
                font.pixelSize: 11
                color: colors.secondaryLabel
            }
            WrappingText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                plainText: root.pt("alertPrivacy")
                font.pixelSize: 11
                color: colors.secondaryLabel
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
                text: root.pt("alertNotNowButton")
                dark: root.dark
                accent: root.accent
                onClicked: root.cancel()
            }
            AlertButton {
                objectName: "openSettingsButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: root.pt("alertOpenButton")
                isDefault: true
                dark: root.dark
                accent: root.accent
                onClicked: root.openSettings()
            }
        }
    }
}
