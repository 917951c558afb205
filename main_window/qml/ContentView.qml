import QtQuick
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
    // The window manager draws the title bar and the window's edge: the
    // surface is then a plain rectangle without its own window buttons.
    property bool systemFrame: false
    readonly property real cornerRadius: systemFrame ? 0 : 24

    readonly property bool dark: theme.dark
    readonly property color accent: theme.accent
    readonly property color accentFill: theme.accentFill
    readonly property color accentText: theme.accentText

    // Each time the window comes on screen.
    function appear() {
        root.model.refreshDisplays();
        root.hasAppeared = true;
    }

    width: 700
    height: 516

    Timer {
        interval: 1000
        repeat: true
        running: root.shown
        onTriggered: root.model.pollAccessibility()
    }

    MainWindowBackground {
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        dark: root.dark
        accent: root.accent
    }

    MainTitleBar {
        id: titleBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        model: root.model
        windows: root.windows
        dark: root.dark
        accent: root.accent
        accentText: root.accentText
        systemFrame: root.systemFrame
    }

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

        PinPanel {
            Layout.fillWidth: true
            Layout.preferredHeight: 269
            model: root.model
            dark: root.dark
            accent: root.accent
            accentFill: root.accentFill
            accentText: root.accentText
        }

        PopUpPanel {
            Layout.fillWidth: true
            model: root.model
            dark: root.dark
            accent: root.accent
            accentFill: root.accentFill
            accentText: root.accentText
        }
    }

    // Outline of the window's rounded shape.
    Rectangle {
        anchors.fill: parent
        visible: !root.systemFrame
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.8
        border.color: root.dark ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(0, 0, 0, 0.11)
    }
}
