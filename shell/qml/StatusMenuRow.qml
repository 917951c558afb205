import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillmere

// One row of the status menu: a symbol, a title and, on switch rows, a
// compact switch. Action rows highlight under the pointer and run on a click;
// switch rows react only through their switch.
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

    readonly property bool isHovered: hover.hovered && isEnabled && !hasSwitch

    PlatformColors { id: colors; dark: row.dark }

    // A disabled row is inactive for pointer and readers alike.
    enabled: isEnabled
    width: rowWidth
    height: 30

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 3
        anchors.rightMargin: 3
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: 6
        color: row.isHovered ? colors.alpha(colors.label, 0.08) : "transparent"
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
            font.pixelSize: 13
            font.weight: Font.Medium
            // A long title first gets a little smaller, then elided with the
            // whole of it in a tooltip.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 11
            color: row.isEnabled ? colors.label : colors.alpha(colors.secondaryLabel, 0.45)
            elide: Text.ElideRight
            maximumLineCount: 1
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
            onActivated: row.action()
        }
    }

    HoverHandler {
        id: hover
    }
    TapHandler {
        enabled: row.isEnabled && !row.hasSwitch
        onTapped: row.action()
    }
}
