pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// A pop-up picker over {value, title} options, shown as a raised rounded
// button with the current title and an up-down chevron.
ComboBox {
    id: picker

    // The value currently chosen; choosing an entry emits picked(value).
    property string value
    property bool dark
    property color accent
    signal picked(string value)

    PlatformColors { id: colors; dark: picker.dark }

    textRole: "title"
    valueRole: "value"
    implicitHeight: 28
    font.pixelSize: 13
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    // Return and Enter open the list, as Space does; in the open list they choose.
    function openList(event) {
        if (picker.popup.visible) {
            event.accepted = false;
        } else {
            picker.popup.open();
        }
    }
    Keys.onReturnPressed: event => picker.openList(event)
    Keys.onEnterPressed: event => picker.openList(event)

    // Follows the model's value, also after the picker itself changed it.
    Binding {
        picker.currentIndex: {
            const options = picker.model || [];
            for (let i = 0; i < options.length; ++i) {
                if (options[i].value === picker.value)
                    return i;
            }
            return -1;
        }
    }
    onActivated: picker.picked(picker.currentValue)

    contentItem: Text {
        leftPadding: 10
        rightPadding: 26
        text: picker.displayText
        font: picker.font
        color: colors.label
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    indicator: Symbol {
        x: picker.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.up.chevron.down"
        size: 11
        color: colors.secondaryLabel
    }

    background: Rectangle {
        radius: 7
        color: picker.dark ? Qt.rgba(1, 1, 1, picker.pressed ? 0.2 : 0.13) : Qt.rgba(1, 1, 1, picker.pressed ? 0.75 : 0.95)
        border.width: 0.8
        border.color: picker.dark ? Qt.rgba(1, 1, 1, 0.14) : Qt.rgba(0, 0, 0, 0.12)

        FocusRing {
            shown: picker.visualFocus
            controlRadius: 7
            border.color: picker.accent
        }
    }

    delegate: ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : picker.width
        height: 26
        text: entry.modelData.title
        highlighted: picker.highlightedIndex === index
        contentItem: Text {
            leftPadding: 4
            text: entry.modelData.title
            font: picker.font
            color: entry.highlighted ? "white" : colors.label
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            radius: 5
            color: entry.highlighted ? picker.accent : "transparent"
        }
    }

    popup: Popup {
        y: picker.height + 4
        width: picker.width
        implicitHeight: contentItem.implicitHeight + 10
        padding: 5
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            model: picker.popup.visible ? picker.delegateModel : null
            currentIndex: picker.highlightedIndex
        }
        background: Rectangle {
            radius: 8
            color: colors.menuMaterial
            border.width: 0.8
            border.color: picker.dark ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(0, 0, 0, 0.14)
        }
    }
}
