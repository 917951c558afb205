pragma ComponentBehavior: Bound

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

    // The one card that Tab reaches: the chosen one, else the first. The
    // arrow keys move among the others.
    readonly property int tabStop: {
        const displays = displayPicker.model.displays;
        for (let i = 0; i < displays.length; ++i) {
            if (displays[i].isSelected === true)
                return i;
        }
        return 0;
    }

    function t(english, chinese) {
        return displayPicker.model.isChinese ? chinese : english;
    }

    // Brings a card fully into view, with the row's padding.
    function reveal(card) {
        const left = card.mapToItem(cardRow, 0, 0).x - 12;
        const right = left + card.width + 24;
        const limit = Math.max(0, contentWidth - width);
        if (left < contentX) {
            contentX = Math.max(0, left);
        } else if (right > contentX + width) {
            contentX = Math.min(limit, right - width);
        }
    }
    function revealSelected() {
        const card = cardRepeater.itemAt(tabStop) as DisplayChoiceCard;
        if (card && card.isSelected) {
            reveal(card);
        }
    }
    function focusCard(index) {
        const card = cardRepeater.itemAt(index);
        if (card) {
            card.forceActiveFocus(Qt.TabFocusReason);
        }
    }
    // Once the row has laid itself out again, and once however often asked.
    function revealSelectedLater() {
        // Qt 6.4 declares callLater a property rather than a method, and its
        // linter then refuses the call.
        Qt.callLater(displayPicker.revealSelected); // qmllint disable
    }
    onContentWidthChanged: revealSelectedLater()
    onWidthChanged: revealSelectedLater()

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
            Accessible.role: Accessible.Grouping
            Accessible.name: displayPicker.t("Choose Display", "选择显示器")

            // By position, so that cards live on across model updates
            // and their selection and hover changes animate.
            Repeater {
                id: cardRepeater
                model: displayPicker.model.displays.length
                delegate: DisplayChoiceCard {
                    required property int index
                    objectName: "displayCard" + index
                    readonly property var entry: displayPicker.model.displays[index] || ({})
                    snapshot: entry
                    fallbackLabel: entry.fallbackLabel || ""
                    roleLabel: entry.roleLabel || ""
                    isSelected: entry.isSelected === true
                    dark: displayPicker.dark
                    accent: displayPicker.accent
                    accentText: displayPicker.accentText
                    accentFill: displayPicker.accentFill
                    focusPolicy: index === displayPicker.tabStop ? Qt.TabFocus : Qt.NoFocus
                    onClicked: displayPicker.model.selectDisplay(entry.id)
                    onStepRequested: step => displayPicker.focusCard(index + step)
                    onActiveFocusChanged: if (activeFocus) displayPicker.reveal(this)
                    onIsSelectedChanged: if (isSelected) displayPicker.revealSelectedLater()
                    Component.onCompleted: if (isSelected) displayPicker.revealSelectedLater()
                }
            }
        }
    }
}
