import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// The main window's title bar: close and minimise, the name, the gear.
Item {
    id: titleBar

    required property var model
    required property var windows
    property bool dark
    property color accent
    property color accentText
    // The window manager draws the window's title bar and its buttons.
    property bool systemFrame

    property bool isTrafficLightsHovered: false

    function t(english, chinese) {
        return titleBar.model.isChinese ? chinese : english;
    }

    PlatformColors { id: colors; dark: titleBar.dark }

    height: 66

    Item {
        width: 150
        height: parent.height

        Row {
            id: trafficLights
            visible: !titleBar.systemFrame
            x: 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            HoverHandler {
                onHoveredChanged: titleBar.isTrafficLightsHovered = hovered
            }

            TrafficLightButton {
                objectName: "closeButton"
                color: Qt.rgba(1.0, 0.3, 0.29, 1)
                stroke: Qt.rgba(0.86, 0.16, 0.16, 1)
                hoverIconColor: Qt.rgba(0.38, 0.04, 0.04, 1)
                hoverSystemImage: "xmark"
                showsHoverIcon: titleBar.isTrafficLightsHovered || visualFocus
                accent: titleBar.accent
                // The window manager's own buttons stand in for them.
                Accessible.ignored: titleBar.systemFrame
                Accessible.name: titleBar.t("Close", "关闭")
                onClicked: titleBar.windows.closeMainWindow()
            }
            TrafficLightButton {
                objectName: "minimizeButton"
                color: Qt.rgba(1.0, 0.7, 0.04, 1)
                stroke: Qt.rgba(0.84, 0.54, 0.02, 1)
                hoverIconColor: Qt.rgba(0.56, 0.34, 0.0, 1)
                hoverSystemImage: "minus"
                showsHoverIcon: titleBar.isTrafficLightsHovered || visualFocus
                accent: titleBar.accent
                Accessible.ignored: titleBar.systemFrame
                Accessible.name: titleBar.t("Minimise", "最小化")
                onClicked: titleBar.windows.minimizeMainWindow()
            }
        }
    }

    // titleBarTitle
    Row {
        id: titleBarTitle
        anchors.centerIn: parent
        spacing: 9
        padding: 0
        leftPadding: 4
        rightPadding: 4
        topPadding: 3
        bottomPadding: 3
        Accessible.role: Accessible.StaticText
        Accessible.name: "Quillmere"

        // appIcon
        Item {
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter

            Shadow {
                anchors.fill: parent
                visible: appIconImage.status === Image.Ready
                blur: 5
                cornerRadius: 5
                offsetY: 2
                color: colors.alpha(titleBar.accent, 0.22)
            }
            // The icon's own tile is already rounded.
            Image {
                id: appIconImage
                anchors.fill: parent
                source: "AppIcon.svg"
                cache: false
                sourceSize.width: 44
                sourceSize.height: 44
                fillMode: Image.PreserveAspectFit
            }
            Symbol {
                anchors.fill: parent
                visible: appIconImage.status !== Image.Ready
                name: "dock.rectangle"
                size: 16
                color: titleBar.accentText
            }
        }
        Item {
            anchors.verticalCenter: parent.verticalCenter
            width: titleText.implicitWidth
            height: titleText.implicitHeight

            // The stack's shadow, drawn without a blur: a glyph copy
            // two pixels down, lighter than the blurred one would be dark.
            Text {
                objectName: "decorativeShadow"
                Accessible.ignored: true
                y: 2
                text: titleText.text
                font: titleText.font
                color: Qt.rgba(0, 0, 0, titleBar.dark ? 0.22 : 0.1)
                opacity: 0.5
            }
            Text {
                id: titleText
                Accessible.ignored: true
                text: "Quillmere"
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: colors.alpha(colors.label, titleBar.dark ? 0.92 : 0.86)
            }
        }
    }

    Item {
        anchors.right: parent.right
        width: 150
        height: parent.height

        TitleBarIconButtonStyle {
            objectName: "settingsButton"
            anchors.right: parent.right
            anchors.rightMargin: 28
            anchors.verticalCenter: parent.verticalCenter
            systemImage: "gearshape"
            symbolSize: 18
            dark: titleBar.dark
            accent: titleBar.accent
            Accessible.name: titleBar.t("Settings", "设置")
            ToolTip.visible: hovered
            ToolTip.delay: 700
            ToolTip.text: titleBar.t("Settings", "设置")
            onClicked: titleBar.windows.showSettings()
        }
    }
}
