pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillmere

// The settings window's surface: a header with the close button, and the
// language, shortcut, privacy and support sections. Every change goes
// straight to the model.
Item {
    id: root

    required property var model
    required property var windows
    required property var theme

    property bool hasAppeared: false
    // Set when an address could not be opened: the view then says so.
    property bool privacyPolicyUnopened: false
    property bool supportUnopened: false
    property bool supportAddressCopied: false
    // The window's rounded shape, which every layer that reaches its edge keeps.
    property real cornerRadius: 28
    // The window manager draws the title bar and its close button.
    property bool systemFrame: false
    // The height that shows every section whole at the current width.
    readonly property real requiredHeight: header.height + 1 + scrollArea.contentHeight + scrollArea.Layout.bottomMargin

    readonly property bool dark: theme.dark
    // Both pickers share one width, so that they line up.
    readonly property real pickerWidth: 160

    function t(english, chinese) {
        return root.model.isChinese ? chinese : english;
    }
    // A text that names the system's places: its pair comes from the model.
    function pt(name) {
        const pair = root.model.platformTexts[name];
        return pair ? root.t(pair.english, pair.chinese) : "";
    }

    width: 420
    height: 476

    PlatformColors { id: colors; dark: root.dark }
    SettingsPalette { id: settingsPalette; dark: root.dark; accent: root.theme.accentFill; accentText: root.theme.accentText }

    Component.onCompleted: hasAppeared = true

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: colors.windowRegularMaterial
    }
    GradientFill {
        anchors.fill: parent
        radius: root.cornerRadius
        colors: settingsPalette.windowGradient
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // header
        Item {
            id: header
            Layout.fillWidth: true
            Layout.preferredHeight: headerRow.implicitHeight + 28

            Item {
                anchors.fill: parent
                clip: true
                GradientFill {
                    width: parent.width
                    height: parent.height + root.cornerRadius
                    radius: root.cornerRadius
                    colors: settingsPalette.headerGradient
                }
            }

            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 14
                anchors.bottomMargin: 14
                spacing: 12

                Item {
                    Layout.preferredWidth: 30
                    Layout.preferredHeight: 30

                    Shadow {
                        anchors.fill: parent
                        blur: 8
                        cornerRadius: width / 2
                        offsetY: 4
                        color: settingsPalette.tone(settingsPalette.blue, 0.25)
                    }
                    GradientFill {
                        anchors.fill: parent
                        radius: width / 2
                        colors: [settingsPalette.blue, settingsPalette.indigo]
                    }
                    Symbol {
                        anchors.centerIn: parent
                        name: "gearshape.fill"
                        size: 18
                        color: "white"
                    }
                }
                Text {
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: root.t("Settings", "设置")
                    font.pixelSize: 17
                    font.bold: true
                    color: colors.alpha(colors.label, 0.9)
                }
                Item {
                    Layout.fillWidth: true
                }
                SettingsIconButtonStyle {
                    objectName: "closeButton"
                    visible: !root.systemFrame
                    // The window manager's own button stands in for it.
                    Accessible.ignored: root.systemFrame
                    Accessible.name: root.t("Close", "关闭")
                    systemImage: "xmark"
                    symbolSize: 12
                    dark: root.dark
                    accent: root.theme.accentFill
                    accentText: root.theme.accentText
                    ToolTip.visible: hovered
                    ToolTip.delay: 700
                    ToolTip.text: root.t("Close", "关闭")
                    onClicked: root.windows.closeSettingsWindow()
                }
            }
        }

        // divider
        GradientFill {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            direction: "horizontal"
            colors: settingsPalette.dividerGradient
        }

        Flickable {
            id: scrollArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Clear of the window's rounded bottom corners, which a rectangular
            // clip would cut through.
            Layout.bottomMargin: 12
            contentWidth: width
            contentHeight: sections.implicitHeight + 34
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar { policy: scrollArea.contentHeight > scrollArea.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

            ColumnLayout {
                id: sections
                x: 17
                y: 17 + (root.hasAppeared ? 0 : 10)
                width: scrollArea.width - 34
                spacing: 10
                opacity: root.hasAppeared ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }
                Behavior on y { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }

                // startSection: the tray menu's "Open at Login", here too.
                SettingsSection {
                    Layout.fillWidth: true
                    systemImage: "power"
                    title: root.t("Start", "启动")
                    tint: settingsPalette.mint
                    backgroundTint: settingsPalette.mint
                    dark: root.dark

                    RowLayout {
                        Layout.fillWidth: true
                        WrappingText {
                            Layout.fillWidth: true
                            plainText: root.t("Open Quillmere when you log in", "登录时打开 Quillmere")
                            font.pixelSize: 13
                            color: colors.secondaryLabel
                            wrapMode: Text.WordWrap
                        }
                        SettingsSwitch {
                            objectName: "openAtLoginSwitch"
                            Accessible.name: root.t("Open at Login", "开机自动运行")
                            isOn: root.model.launchAtLoginEnabled
                            dark: root.dark
                            accent: root.theme.accentFill
                            onFlipRequested: root.model.setLaunchAtLoginEnabled(!root.model.launchAtLoginEnabled)
                        }
                    }
                }

                // languageSection
                SettingsSection {
                    Layout.fillWidth: true
                    systemImage: "globe"
                    title: root.t("Language", "语言")
                    tint: settingsPalette.blue
                    backgroundTint: settingsPalette.blue
                    dark: root.dark

                    RowLayout {
                        Layout.fillWidth: true
                        WrappingText {
                            Layout.fillWidth: true
                            plainText: root.t("Use Quillmere in", "Quillmere 使用语言")
                            font.pixelSize: 13
                            color: colors.secondaryLabel
                            wrapMode: Text.WordWrap
                        }
                        SettingsPicker {
                            objectName: "languagePicker"
                            Layout.preferredWidth: root.pickerWidth
                            Accessible.name: root.t("Language", "语言")
                            model: root.model.languageOptions
                            value: root.model.appLanguage
                            dark: root.dark
                            accent: root.theme.accentFill
                            onPicked: value => root.model.appLanguage = value
                        }
                    }
                }

                // shortcutSection
                SettingsSection {
                    Layout.fillWidth: true
                    systemImage: "keyboard"
                    title: root.t("Temporary Unlock Shortcut", "临时解锁快捷键")
                    tint: settingsPalette.indigo
                    backgroundTint: settingsPalette.indigo
                    dark: root.dark

                    RowLayout {
                        Layout.fillWidth: true
                        WrappingText {
                            Layout.fillWidth: true
                            plainText: root.pt("settingsShortcutHint")
                            font.pixelSize: 13
                            color: colors.secondaryLabel
                            wrapMode: Text.WordWrap
                        }
                        SettingsPicker {
                            objectName: "shortcutPicker"
                            Layout.preferredWidth: root.pickerWidth
                            Accessible.name: root.t("Temporary Unlock Shortcut", "临时解锁快捷键")
                            model: root.model.modifierOptions
                            value: root.model.temporaryUnlockModifier
                            dark: root.dark
                            accent: root.theme.accentFill
                            onPicked: value => root.model.temporaryUnlockModifier = value
                        }
                    }
                    // Where the desktop binds a key to one of Quillmere's commands.
                    ColumnLayout {
                        objectName: "commandShortcuts"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        spacing: 4
                        visible: root.pt("settingsCommandShortcuts") !== ""
                        Text {
                            objectName: "commandShortcutsTitle"
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            text: root.t("Shortcuts", "快捷键")
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: colors.label
                        }
                        // Selectable, so that the commands can be copied into the desktop's settings.
                        TextEdit {
                            objectName: "commandShortcutsText"
                            Layout.fillWidth: true
                            Accessible.role: Accessible.StaticText
                            Accessible.name: root.pt("settingsCommandShortcuts")
                            Accessible.description: root.t("Shortcuts", "快捷键")
                            text: ChineseWords.keptWhole(root.pt("settingsCommandShortcuts"))
                            readOnly: true
                            selectByMouse: true
                            selectByKeyboard: true
                            // Reached with Tab; a click selects without the ring.
                            activeFocusOnTab: true
                            activeFocusOnPress: false
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 12
                            color: colors.secondaryLabel
                            selectionColor: root.theme.accentFill
                            FocusRing {
                                shown: parent.activeFocus
                                controlRadius: 4
                                border.color: root.theme.accentFill
                            }
                        }
                    }
                }

                // privacySection
                SettingsSection {
                    Layout.fillWidth: true
                    systemImage: "hand.raised"
                    title: root.t("Privacy", "隐私")
                    tint: settingsPalette.mint
                    backgroundTint: settingsPalette.mint
                    dark: root.dark

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        WrappingText {
                            Layout.fillWidth: true
                            plainText: root.pt("settingsPrivacy")
                            font.pixelSize: 12
                            color: colors.secondaryLabel
                        }
                        RowLayout {
                            spacing: 10
                            SettingsSecondaryButtonStyle {
                                objectName: "privacyPolicyButton"
                                text: root.t("Privacy Policy", "隐私政策")
                                systemImage: "doc.text"
                                dark: root.dark
                                accent: root.theme.accentFill
                                accentText: root.theme.accentText
                                onClicked: root.privacyPolicyUnopened = !root.model.openPrivacyPolicy()
                            }
                            // Only where a permission is needed: on X11 there is none.
                            SettingsSecondaryButtonStyle {
                                objectName: "accessibilitySettingsButton"
                                visible: text !== ""
                                text: root.pt("settingsPermissionButton")
                                systemImage: "lock.shield"
                                dark: root.dark
                                accent: root.theme.accentFill
                                accentText: root.theme.accentText
                                onClicked: root.model.openAccessibilitySettings()
                            }
                        }
                        UnopenedAddressNotice {
                            objectName: "privacyPolicyNotice"
                            Layout.fillWidth: true
                            visible: root.privacyPolicyUnopened
                            address: root.model.privacyPolicyAddress
                            isChinese: root.model.isChinese
                            dark: root.dark
                        }
                    }
                }

                // supportSection
                SettingsSection {
                    Layout.fillWidth: true
                    systemImage: "lifepreserver"
                    title: root.t("Support", "用户支持")
                    tint: settingsPalette.sky
                    backgroundTint: settingsPalette.sky
                    dark: root.dark

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        WrappingText {
                            Layout.fillWidth: true
                            plainText: root.pt("settingsSupportText")
                            font.pixelSize: 12
                            color: colors.secondaryLabel
                        }
                        // The address itself, to copy where nothing opens it.
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            TextEdit {
                                objectName: "supportAddress"
                                Layout.fillWidth: true
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                text: root.model.supportAddress
                                readOnly: true
                                selectByMouse: true
                                activeFocusOnPress: false
                                wrapMode: TextEdit.WrapAnywhere
                                font.pixelSize: 12
                                color: colors.label
                                selectionColor: root.theme.accentFill
                            }
                            SettingsSecondaryButtonStyle {
                                objectName: "copySupportAddressButton"
                                text: root.supportAddressCopied ? root.t("Copied", "已复制") : root.t("Copy", "复制")
                                systemImage: "doc.on.doc"
                                dark: root.dark
                                accent: root.theme.accentFill
                                accentText: root.theme.accentText
                                onClicked: {
                                    root.model.copyToClipboard(root.model.supportAddress);
                                    root.supportAddressCopied = true;
                                }
                            }
                        }
                        SettingsSecondaryButtonStyle {
                            objectName: "contactSupportButton"
                            text: root.pt("settingsSupportButton")
                            systemImage: Qt.platform.os === "osx" ? "envelope" : "arrow.up.right.square"
                            dark: root.dark
                            accent: root.theme.accentFill
                            accentText: root.theme.accentText
                            onClicked: root.supportUnopened = !root.model.openSupportEmail()
                        }
                        UnopenedAddressNotice {
                            objectName: "supportNotice"
                            Layout.fillWidth: true
                            visible: root.supportUnopened
                            isChinese: root.model.isChinese
                            dark: root.dark
                        }
                    }
                }

                // aboutSection
                SettingsSection {
                    Layout.fillWidth: true
                    systemImage: "info.circle"
                    title: root.t("About Quillmere", "关于 Quillmere")
                    tint: settingsPalette.blue
                    backgroundTint: settingsPalette.blue
                    dark: root.dark

                    GridLayout {
                        Layout.fillWidth: true
                        columns: 2
                        columnSpacing: 12
                        rowSpacing: 4
                        Repeater {
                            model: [
                                [root.t("Version", "版本"), root.model.version],
                                [root.t("Licence", "许可"), root.t("Proprietary", "专有软件")],
                                [root.t("Project", "项目主页"), root.model.projectAddress]
                            ]
                            delegate: Text {
                                required property var modelData
                                required property int index
                                Layout.row: index
                                Layout.column: 0
                                Layout.alignment: Qt.AlignTop
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text + " " + modelData[1]
                                text: modelData[0]
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                                color: colors.secondaryLabel
                            }
                        }
                        Repeater {
                            model: [root.model.version, root.t("Proprietary", "专有软件"), root.model.projectAddress]
                            delegate: TextEdit {
                                required property var modelData
                                required property int index
                                objectName: "aboutValue" + index
                                Layout.row: index
                                Layout.column: 1
                                Layout.fillWidth: true
                                // Selectable, so that the address can be copied.
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.WrapAnywhere
                                Accessible.ignored: true
                                text: modelData
                                font.pixelSize: 12
                                color: colors.secondaryLabel
                                selectionColor: root.theme.accentFill
                            }
                        }
                    }
                }
            }
        }
    }
}
