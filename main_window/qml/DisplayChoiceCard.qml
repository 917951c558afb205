import QtQuick
import QtQuick.Templates as T
import Quillmere

// One display in the main window's picker: its picture, name and role. For
// the keyboard and screen readers it is a radio button of the picker's group,
// checked while its display is the chosen one; the model does the choosing.
T.RadioButton {
    id: card

    // {id, name, isBuiltIn, ...} as the model lists it
    property var snapshot
    property string fallbackLabel
    property string roleLabel
    property bool isSelected
    property bool dark
    property color accent
    property color accentText
    property color accentFill
    // The picker moves the keyboard's focus to the card before or after this one.
    signal stepRequested(int step)

    readonly property bool isHovered: hover.hovered
    readonly property bool isLifted: isHovered || isSelected
    readonly property string shownName: snapshot && snapshot.name !== "" ? snapshot.name : fallbackLabel

    PlatformColors { id: colors; dark: card.dark }

    width: 176
    height: 142
    focusPolicy: Qt.TabFocus
    checkable: false
    autoExclusive: false
    checked: isSelected
    Accessible.name: shownName + ", " + roleLabel
    // Why a display whose panels always show there gets no zone.
    Accessible.description: snapshot && snapshot.noZoneNote ? snapshot.noZoneNote : ""
    Accessible.onPressAction: card.clicked()
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()
    Keys.onLeftPressed: card.stepRequested(-1)
    Keys.onRightPressed: card.stepRequested(1)
    Keys.onUpPressed: card.stepRequested(-1)
    Keys.onDownPressed: card.stepRequested(1)

    // The lift: the card's surface grows by a pixel each way while the content
    // keeps its size, so that the text stays sharp (a 1.012 scale-up of the
    // whole card blurs it).
    Item {
        id: surface
        readonly property real lift: card.isLifted ? 1 : 0
        anchors.fill: parent
        anchors.margins: -lift
        Behavior on anchors.margins { NumberAnimation { duration: card.isHovered ? 140 : 240; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: colors.ultraThinMaterial
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: card.isLifted ? Qt.rgba(1, 1, 1, card.dark ? 0.14 : 0.2) : Qt.rgba(1, 1, 1, 0.075)
            Behavior on color { ColorAnimation { duration: 160; easing.type: Easing.OutCubic } }
        }
        // Inner border: the whole line lies inside the card's edge.
        Rectangle {
            readonly property real lineWidth: card.isSelected ? 1.3 : 0.8
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: lineWidth
            border.color: card.isSelected ? card.accent : (card.dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(0, 0, 0, 0.065))
            Behavior on border.color { ColorAnimation { duration: 240; easing.type: Easing.OutCubic } }
        }
    }

    Column {
        anchors.fill: parent
        anchors.topMargin: 10
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.bottomMargin: 9
        spacing: 8

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 122
            height: 70

            // Under the picture's screen or lid, its upper three quarters.
            Shadow {
                x: (parent.width - picture.paintedWidth) / 2
                y: (parent.height - picture.paintedHeight) / 2
                width: picture.paintedWidth
                height: picture.paintedHeight * 0.75
                blur: 9
                cornerRadius: 6
                offsetY: 5
                color: Qt.rgba(0, 0, 0, 0.06)
            }
            Image {
                id: picture
                anchors.fill: parent
                source: card.snapshot && card.snapshot.isBuiltIn ? "DisplayLaptop.svg" : "DisplayMonitor.svg"
                cache: false
                sourceSize.width: 244
                sourceSize.height: 140
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
        }

        Column {
            width: parent.width
            spacing: 5

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.shownName
                font.pixelSize: 13
                font.weight: card.isSelected ? Font.Bold : Font.Medium
                color: card.isSelected ? card.accentText : colors.alpha(colors.label, 0.88)
                elide: Text.ElideRight
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.floor(13 * 0.78)
                Behavior on color { ColorAnimation { duration: 240; easing.type: Easing.OutCubic } }
            }

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(role.implicitWidth + 18, parent.width)
                height: role.implicitHeight + 8
                radius: height / 2
                antialiasing: true
                color: card.isSelected ? (card.dark ? Qt.rgba(1, 1, 1, 0.13) : Qt.rgba(0, 0, 0, 0.06)) : (card.dark ? Qt.rgba(1, 1, 1, 0.095) : Qt.rgba(0, 0, 0, 0.05))

                Text {
                    id: role
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.parent.width - 18)
                    text: card.roleLabel
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: card.isSelected ? card.accentText : colors.secondaryLabel
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    Item {
        id: badge
        width: 20
        height: 20
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 8
        anchors.rightMargin: 8
        opacity: card.isSelected ? 1 : 0
        scale: card.isSelected ? 1 : 0.82
        transformOrigin: Item.TopRight
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }
        Behavior on scale { NumberAnimation { duration: 240; easing.type: Easing.OutBack; easing.overshoot: 0.6 } }

        Shadow {
            anchors.fill: parent
            blur: 6
            cornerRadius: width / 2
            offsetY: 3
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.24)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: card.accentFill
        }
        Symbol {
            anchors.centerIn: parent
            name: "checkmark"
            size: 12
            color: "white"
        }
    }

    FocusRing {
        anchors.margins: -(gap + border.width + surface.lift)
        shown: card.visualFocus
        controlRadius: 12 + surface.lift
        border.color: card.accent
    }

    HoverHandler {
        id: hover
    }
}
