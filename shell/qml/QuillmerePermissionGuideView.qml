import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillmere

// The guide's content: what to switch on, the icon to drag into the list, and
// the state of the wait.
Item {
    id: root

    // "checking", "success" or "timeout"
    property string guideState: "checking"
    property bool isChinese
    // The system's own texts by name, each {english, chinese}.
    property var words: ({})
    property bool dark
    property color accentFill: "#0062cc"
    property string appFileUrl
    // The window manager draws the title bar and its close button.
    property bool systemFrame
    signal close()
    // Asks for the place where the permission is switched on (GNOME's Extensions).
    signal openPermissionPlace()

    readonly property bool isSuccess: guideState === "success"

    function t(english, chinese) {
        return root.isChinese ? chinese : english;
    }
    // A text that names the system's places: its pair comes from the application.
    function pt(name) {
        const pair = root.words[name];
        return pair ? root.t(pair.english, pair.chinese) : "";
    }

    PlatformColors { id: colors; dark: root.dark }

    width: 360
    height: 500

    Rectangle {
        anchors.fill: parent
        radius: root.systemFrame ? 0 : 12
        color: colors.windowBackground
        border.width: 1
        border.color: colors.alpha(colors.secondaryLabel, 0.2)
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 22

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.rightMargin: 16
            Item {
                Layout.fillWidth: true
            }
            Button {
                id: closeButton
                objectName: "closeButton"
                visible: !root.systemFrame
                Accessible.ignored: root.systemFrame
                padding: 0
                focusPolicy: Qt.TabFocus
                Accessible.name: root.t("Close", "关闭")
                Keys.onReturnPressed: root.close()
                Keys.onEnterPressed: root.close()
                contentItem: Symbol {
                    name: "xmark.circle.fill"
                    size: 17
                    color: colors.secondaryLabel
                }
                background: Item {
                    FocusRing {
                        shown: closeButton.visualFocus
                        controlRadius: width / 2
                        border.color: root.accentFill
                    }
                }
                onClicked: root.close()
            }
        }

        Text {
            Layout.alignment: Qt.AlignHCenter
            text: root.t("Next Step", "下一步")
            font.pixelSize: 17
            font.bold: true
            color: colors.label
        }

        // The steps give way once the permission is there.
        WrappingText {
            objectName: "guideInstruction"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            horizontalAlignment: Text.AlignHCenter
            opacity: root.isSuccess ? 0 : 1
            Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
            plainText: root.pt("guideInstruction")
            font.pixelSize: 13
            color: colors.secondaryLabel
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 136
            Layout.topMargin: 10
            Layout.bottomMargin: 10

            Symbol {
                anchors.centerIn: parent
                name: "checkmark.circle.fill"
                size: 60
                color: colors.green
                opacity: root.isSuccess ? 1 : 0
                scale: root.isSuccess ? 1 : 0.5
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
                Behavior on scale { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }
            }

            Column {
                anchors.centerIn: parent
                opacity: root.isSuccess ? 0 : 1
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 500; easing.type: Easing.OutCubic } }

                // Only the Mac's list takes the icon dragged into it.
                Symbol {
                    objectName: "dragArrow"
                    z: 1
                    visible: Qt.platform.os === "osx"
                    anchors.horizontalCenter: parent.horizontalCenter
                    height: 30
                    name: "arrow.down"
                    size: 24
                    color: colors.orange
                }
                Item {
                    visible: Qt.platform.os === "osx"
                    width: 1
                    height: 14
                }
                Item {
                    z: 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 82
                    height: 82

                    // Around the icon's rounded tile, which is inset by 3/64 of its size.
                    Shadow {
                        anchors.fill: parent
                        anchors.margins: 4
                        blur: 5
                        cornerRadius: 17
                        color: Qt.rgba(0, 0, 0, 0.33)
                    }
                    QuillmereDraggableAppIconView {
                        anchors.fill: parent
                        appFileUrl: root.appFileUrl
                    }
                }
                Item {
                    visible: openPlaceButton.visible
                    width: 1
                    height: 12
                }
                Button {
                    id: openPlaceButton
                    objectName: "openPermissionPlaceButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.pt("guideOpenButton") !== ""
                    focusPolicy: Qt.TabFocus
                    Keys.onReturnPressed: root.openPermissionPlace()
                    Keys.onEnterPressed: root.openPermissionPlace()
                    Accessible.name: root.pt("guideOpenButton")
                    leftPadding: 14
                    rightPadding: 14
                    topPadding: 6
                    bottomPadding: 6
                    contentItem: Row {
                        spacing: 6
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "puzzlepiece.extension"
                            size: 15
                            color: colors.label
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.pt("guideOpenButton")
                            font.pixelSize: 13
                            font.bold: true
                            color: colors.label
                        }
                    }
                    background: Rectangle {
                        radius: 8
                        color: colors.alpha(colors.label, openPlaceButton.pressed ? 0.16 : 0.08)
                        border.width: 1
                        border.color: colors.alpha(colors.label, 0.3)

                        FocusRing {
                            shown: openPlaceButton.visualFocus
                            controlRadius: 8
                            border.color: root.accentFill
                        }
                    }
                    onClicked: root.openPermissionPlace()
                }
            }
        }

        WrappingText {
            Layout.fillWidth: true
            Layout.preferredHeight: 34
            Layout.leftMargin: 22
            Layout.rightMargin: 22
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            plainText: root.guideState === "success" ? root.pt("guideSuccess")
                : root.guideState === "timeout" ? root.pt("guideTimeout")
                : root.pt("guideWaiting")
            font.pixelSize: root.isSuccess ? 13 : 10
            font.bold: root.isSuccess
            color: root.isSuccess ? colors.greenText : root.guideState === "timeout" ? colors.orangeText : colors.secondaryLabel
        }

        Button {
            id: doneButton
            objectName: "doneButton"
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.bottomMargin: 20
            focusPolicy: Qt.TabFocus
            Accessible.name: text
            Keys.onReturnPressed: root.close()
            Keys.onEnterPressed: root.close()
            topPadding: 10
            bottomPadding: 10
            // Cancel while it waits, Done once the permission is there.
            text: root.pt(root.isSuccess ? "guideDoneButton" : "guideCancelButton")
            contentItem: Text {
                objectName: "doneButtonLabel"
                text: doneButton.text
                font.pixelSize: 13
                font.bold: true
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 8
                color: doneButton.pressed ? Qt.darker(root.accentFill, 1.15) : root.accentFill

                FocusRing {
                    shown: doneButton.visualFocus
                    controlRadius: 8
                    border.color: root.accentFill
                }
            }
            onClicked: root.close()
        }
    }
}
