import QtQuick
import QtQuick.Controls.Basic
import Quillmere

// The row of display cards; it scrolls sideways when they do not fit.
Flickable {
    id: displayPicker

    required property var model
    property bool dark
    property color accent
    property color accentText
    property color accentFill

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
                model: displayPicker.model.displays.length
                delegate: DisplayChoiceCard {
                    required property int index
                    objectName: "displayCard" + index
                    readonly property var entry: displayPicker.model.displays[index] || ({})
                    display: entry
                    fallbackLabel: entry.fallbackLabel || ""
                    roleLabel: entry.roleLabel || ""
                    isSelected: entry.isSelected === true
                    dark: displayPicker.dark
                    accent: displayPicker.accent
                    accentText: displayPicker.accentText
                    accentFill: displayPicker.accentFill
                    onAction: displayPicker.model.selectDisplay(entry.id)
                    onIsSelectedChanged: if (isSelected) Qt.callLater(displayPicker.revealSelected)
                    Component.onCompleted: if (isSelected) Qt.callLater(displayPicker.revealSelected)
                }
            }
        }
    }
}
