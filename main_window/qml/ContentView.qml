import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillmere

// The main window's whole surface: title bar, the pin panel and the pop-up
// panel over the window's own background.
Item {
    id: root

    required property var model
    required property var windows
    required property var theme
    // Whether the window is on screen; the permission poll runs only then.
    property bool shown: true

    property bool hasAppeared: false
    property bool isTrafficLightsHovered: false

    readonly property bool dark: theme.dark
    readonly property color accent: theme.accent
    readonly property color accentFill: theme.accentFill
    readonly property color accentText: theme.accentText
    readonly property bool pinActive: model.pinActive
    readonly property bool popUpBlockActive: model.popUpBlockActive

    function t(english, chinese) {
        return root.model.isChinese ? chinese : english;
    }

    // Each time the window comes on screen.
    function appear() {
        root.model.refreshDisplays();
        root.hasAppeared = true;
    }

    width: 700
    height: 516

    PlatformColors { id: colors; dark: root.dark }
    QuillmerePalette { id: windowPalette; dark: root.dark; accent: root.accent }

    Timer {
        interval: 1000
        repeat: true
        running: root.shown
        onTriggered: root.model.pollAccessibility()
    }

    Item {
        id: clipped
        anchors.fill: parent

        // windowBackground: every layer keeps the window's rounded shape
        // itself, so nothing has to be masked.
        Item {
            id: windowBackground
            anchors.fill: parent

            Rectangle {
                anchors.fill: parent
                radius: 24
                color: colors.windowUltraThinMaterial
            }
            GradientFill {
                anchors.fill: parent
                radius: 24
                colors: windowPalette.windowGradient
            }
            Item {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: 150
                clip: true
                GradientFill {
                    width: parent.width
                    height: parent.height + 24
                    radius: 24
                    direction: "vertical"
                    colors: windowPalette.windowTopHighlight
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 24
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, root.dark ? 0.08 : 0.28)
            }
        }

        // titleBar
        Item {
            id: titleBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: 66

            Item {
                width: 150
                height: parent.height

                Row {
                    id: trafficLights
                    x: 28
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    HoverHandler {
                        onHoveredChanged: root.isTrafficLightsHovered = hovered
                    }

                    TrafficLightButton {
                        objectName: "closeButton"
                        color: Qt.rgba(1.0, 0.3, 0.29, 1)
                        stroke: Qt.rgba(0.86, 0.16, 0.16, 1)
                        hoverIconColor: Qt.rgba(0.38, 0.04, 0.04, 1)
                        hoverSystemImage: "xmark"
                        showsHoverIcon: root.isTrafficLightsHovered
                        onAction: root.windows.closeMainWindow()
                    }
                    TrafficLightButton {
                        objectName: "minimizeButton"
                        color: Qt.rgba(1.0, 0.7, 0.04, 1)
                        stroke: Qt.rgba(0.84, 0.54, 0.02, 1)
                        hoverIconColor: Qt.rgba(0.56, 0.34, 0.0, 1)
                        hoverSystemImage: "minus"
                        showsHoverIcon: root.isTrafficLightsHovered
                        onAction: root.windows.minimizeMainWindow()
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
                        color: colors.alpha(root.accent, 0.22)
                    }
                    // The icon's own tile is already rounded.
                    Image {
                        id: appIconImage
                        anchors.fill: parent
                        source: "AppIcon.svg"
                        cache: false
                        sourceSize: Qt.size(44, 44)
                        fillMode: Image.PreserveAspectFit
                    }
                    Symbol {
                        anchors.fill: parent
                        visible: appIconImage.status !== Image.Ready
                        name: "dock.rectangle"
                        size: 16
                        color: root.accentText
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
                        y: 2
                        text: titleText.text
                        font: titleText.font
                        color: Qt.rgba(0, 0, 0, root.dark ? 0.22 : 0.1)
                        opacity: 0.5
                    }
                    Text {
                        id: titleText
                        text: "Quillmere"
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: colors.alpha(colors.label, root.dark ? 0.92 : 0.86)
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
                    dark: root.dark
                    ToolTip.visible: hovered
                    ToolTip.delay: 700
                    ToolTip.text: root.t("Settings", "设置")
                    onClicked: root.windows.showSettings()
                }
            }
        }

        // The content column.
        ColumnLayout {
            id: contentColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: titleBar.bottom
            anchors.leftMargin: 25
            anchors.rightMargin: 25
            anchors.topMargin: 15 + (root.hasAppeared ? 0 : 10)
            spacing: 10
            opacity: root.hasAppeared ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }
            Behavior on anchors.topMargin { NumberAnimation { duration: 320; easing.type: Easing.OutCubic } }

            // lockDockPanel
            DockPanel {
                Layout.fillWidth: true
                Layout.preferredHeight: 269
                dark: root.dark
                accent: root.accent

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
                            tint: root.accentFill
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 7
                            Text {
                                Layout.fillWidth: true
                                text: root.t("Pin Dock to a Display", "固定 Dock 到指定显示器")
                                font.pixelSize: 18
                                font.bold: true
                                color: colors.label
                                elide: Text.ElideRight
                            }
                            Text {
                                Layout.fillWidth: true
                                text: root.model.dockNotice !== "" ? root.model.dockNotice : root.t("Dock stays on the selected display", "Dock 固定在选中的显示器")
                                font.pixelSize: 13
                                color: colors.secondaryLabel
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                            }
                        }
                        StatusPill {
                            Layout.minimumWidth: implicitWidth
                            text: root.model.lockStatusText
                            isActive: root.pinActive
                            dark: root.dark
                            accent: root.accent
                            accentText: root.accentText
                        }
                    }

                    // displayPicker
                    Flickable {
                        id: displayPicker
                        Layout.fillWidth: true
                        Layout.preferredHeight: 154
                        contentWidth: cardRow.width
                        contentHeight: height
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        // Cards that do not fit must not pass unnoticed.
                        ScrollBar.horizontal: ScrollBar {
                            objectName: "displayScrollBar"
                            policy: displayPicker.contentWidth > displayPicker.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                        }

                        // Brings the chosen card fully into view, with the row's padding.
                        function revealSelected() {
                            for (let i = 0; i < cardRepeater.count; ++i) {
                                const card = cardRepeater.itemAt(i);
                                if (!card || !card.isSelected) {
                                    continue;
                                }
                                const left = card.mapToItem(cardRow, 0, 0).x - 12;
                                const right = left + card.width + 24;
                                const limit = Math.max(0, contentWidth - width);
                                if (left < contentX) {
                                    contentX = Math.max(0, left);
                                } else if (right > contentX + width) {
                                    contentX = Math.min(limit, right - width);
                                }
                            }
                        }
                        onContentWidthChanged: Qt.callLater(revealSelected)
                        onWidthChanged: Qt.callLater(revealSelected)

                        // A mouse wheel turned either way scrolls the row sideways.
                        WheelHandler {
                            onWheel: event => {
                                const delta = event.angleDelta.x !== 0 ? event.angleDelta.x : event.angleDelta.y;
                                const limit = Math.max(0, displayPicker.contentWidth - displayPicker.width);
                                displayPicker.contentX = Math.max(0, Math.min(limit, displayPicker.contentX - delta));
                            }
                        }

                        Item {
                            id: cardRow
                            width: Math.max(displayPicker.width, cards.implicitWidth + 24)
                            height: displayPicker.height

                            Row {
                                id: cards
                                anchors.centerIn: parent
                                spacing: 28

                                // By position, so that cards live on across model updates
                                // and their selection and hover changes animate.
                                Repeater {
                                    id: cardRepeater
                                    model: root.model.displays.length
                                    delegate: DisplayChoiceCard {
                                        required property int index
                                        objectName: "displayCard" + index
                                        readonly property var entry: root.model.displays[index] || ({})
                                        display: entry
                                        fallbackLabel: entry.fallbackLabel || ""
                                        roleLabel: entry.roleLabel || ""
                                        isSelected: entry.isSelected === true
                                        dark: root.dark
                                        accent: root.accent
                                        accentText: root.accentText
                                        accentFill: root.accentFill
                                        onAction: root.model.selectDisplay(entry.id)
                                        onIsSelectedChanged: if (isSelected) Qt.callLater(displayPicker.revealSelected)
                                        Component.onCompleted: if (isSelected) Qt.callLater(displayPicker.revealSelected)
                                    }
                                }
                            }
                        }
                    }

                    PrimaryActionButtonStyle {
                        objectName: "pinButton"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 38
                        Layout.topMargin: -4
                        text: root.model.lockButtonTitle
                        systemImage: root.pinActive ? "lock.open" : "lock"
                        tint: root.pinActive ? colors.redFill : root.accentFill
                        enabled: root.model.hasSelectedDisplay
                        onClicked: root.model.toggleSelectedDisplayLock()
                        Behavior on tint { ColorAnimation { duration: 220; easing.type: Easing.InOutQuad } }
                    }
                }
            }

            // hideDockPanel
            DockPanel {
                objectName: "hideDockPanel"
                Layout.fillWidth: true
                // Grows rather than let a two-line hint push the buttons into
                // the panel's padding.
                Layout.preferredHeight: Math.max(121, hideColumn.implicitHeight + 18)
                dark: root.dark
                accent: root.accent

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
                            tint: root.popUpBlockActive ? root.accentFill : colors.gray
                            Behavior on tint { ColorAnimation { duration: 280; easing.type: Easing.OutCubic } }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 7
                            Text {
                                Layout.fillWidth: true
                                text: root.t("Prevent Dock Pop-Up", "防止 Dock 弹出")
                                font.pixelSize: 18
                                font.bold: true
                                color: colors.label
                                elide: Text.ElideRight
                            }
                            Text {
                                id: hideDescription
                                Layout.fillWidth: true
                                // Room for both lines in either mode, so the
                                // header stays put when the hint changes.
                                Layout.preferredHeight: Math.ceil(hideDescriptionMetrics.lineSpacing * 2)
                                verticalAlignment: Text.AlignTop
                                text: root.model.hideDescriptionText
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
                            text: root.model.hideStatusText
                            isActive: root.popUpBlockActive
                            dark: root.dark
                            accent: root.accent
                            accentText: root.accentText
                        }
                    }

                    RowLayout {
                        id: actionRow
                        Layout.fillWidth: true
                        Layout.minimumHeight: 34
                        Layout.topMargin: 4
                        spacing: root.popUpBlockActive ? 10 : 0
                        Behavior on spacing { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }

                        SecondaryActionButtonStyle {
                            objectName: "popUpButton"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 34
                            text: root.model.hideButtonTitle
                            systemImage: root.popUpBlockActive ? "eye" : "eye.slash"
                            isActive: root.popUpBlockActive
                            dark: root.dark
                            accent: root.accent
                            accentText: root.accentText
                            onClicked: root.model.toggleHideDockOnAllDisplays()
                        }

                        // Slides in from the trailing edge while the block is on.
                        Item {
                            id: dockSettingsSlot
                            Layout.preferredWidth: root.popUpBlockActive ? 190 : 0
                            Layout.preferredHeight: 34
                            clip: true
                            Behavior on Layout.preferredWidth { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }

                            SecondaryActionButtonStyle {
                                objectName: "dockSettingsButton"
                                width: 190
                                height: 34
                                x: root.popUpBlockActive ? 0 : 190
                                opacity: root.popUpBlockActive ? 1 : 0
                                visible: opacity > 0
                                text: root.t("Open Dock Settings", "打开 Dock 设置")
                                systemImage: "gearshape"
                                isActive: false
                                dark: root.dark
                                accent: root.accent
                                accentText: root.accentText
                                onClicked: root.model.openDesktopAndDockSettings()
                                Behavior on x { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
                                Behavior on opacity { NumberAnimation { duration: 280; easing.type: Easing.OutCubic } }
                            }
                        }
                    }
                }
            }
        }
    }

    // Outline of the window's rounded shape.
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: "transparent"
        border.width: 0.8
        border.color: root.dark ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(0, 0, 0, 0.11)
    }
}
