import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillmere

// One row of the status menu: a symbol, a title and, on switch rows, a
// compact switch. The whole of an enabled row is its target: it highlights
// under the pointer and while it has the keyboard's focus, and a click runs
// it (a switch row flips its switch).
Item {
    id: row

    property string title
    property string systemImage
    property bool isSelected
    property bool isEnabled: true
    // Switch rows carry a state; action rows do not.
    property bool hasSwitch
    property bool isOn
    property real rowWidth: 208
    property bool dark
    property color accent: colors.blue
    signal action()

    readonly property bool isHighlighted: isEnabled && (hover.hovered || activeFocus)
    // Room the row needs beside its title: margins, the icon column and the switch.
    readonly property real chromeWidth: 14 + 26 + 8 + 8 + (hasSwitch ? 8 + 34 : 0)

    PlatformColors { id: colors; dark: row.dark }

    // A disabled row is inactive for pointer and readers alike.
    enabled: isEnabled
    width: rowWidth
    height: 30

    // A switch row reads as a check box in the menu, which is what tells a
    // screen reader that it is on or off (Qt's AT-SPI bridge has no checkable
    // menu item).
    Accessible.role: row.hasSwitch ? Accessible.CheckBox : Accessible.MenuItem
    Accessible.name: row.title
    Accessible.checkable: row.hasSwitch
    Accessible.checked: row.hasSwitch && row.isOn
    Accessible.onPressAction: row.action()
    Accessible.onToggleAction: row.action()

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 3
        anchors.rightMargin: 3
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: 6
        color: row.isHighlighted ? colors.alpha(colors.label, 0.08) : "transparent"
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 8
        spacing: 0

        Item {
            Layout.preferredWidth: 26
            Layout.preferredHeight: 24

            Rectangle {
                anchors.centerIn: icon
                width: 24
                height: 24
                radius: 12
                color: row.accent
                visible: row.isSelected
            }
            Symbol {
                id: icon
                width: 18
                height: 18
                anchors.centerIn: parent
                name: row.systemImage
                size: 13
                color: !row.isEnabled ? colors.alpha(colors.secondaryLabel, 0.45) : (row.isSelected ? "white" : colors.secondaryLabel)
            }
        }
        Text {
            id: titleText
            objectName: "menuRowTitle"
            Layout.leftMargin: 8
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            text: row.title
            // Every row in one size; a title too long for the widest menu is
            // elided, with the whole of it in a tooltip.
            font.pixelSize: 13
            font.weight: Font.Medium
            color: row.isEnabled ? colors.label : colors.alpha(colors.secondaryLabel, 0.45)
            elide: Text.ElideRight
            maximumLineCount: 1
            Accessible.ignored: true
            ToolTip.visible: titleText.truncated && hover.hovered
            ToolTip.delay: 500
            ToolTip.text: row.title
        }
        Item {
            Layout.preferredWidth: 8
            visible: row.hasSwitch
        }
        CompactMenuSwitch {
            visible: row.hasSwitch
            isOn: row.isOn
            isEnabled: row.isEnabled
            dark: row.dark
            accent: row.accent
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        enabled: row.isEnabled
        onTapped: row.action()
    }
}
