import QtQuick
import QtQuick.Window
import Quillmere

// The status menu: a pop-up panel of custom rows built from the controller's
// `rows`. Up and Down move the highlight over the enabled rows, Return and
// Space run the highlighted one, Escape dismisses the menu. It is as wide as
// its longest title needs, so that every row keeps one font size.
Window {
    id: window

    required property var menu
    required property var theme

    // Without a compositing manager there is no shadow to make room for: the
    // window is the panel, opaque and cut to its rounded shape.
    property bool composited: true
    readonly property int cornerRadius: composited ? 0 : 8
    // Room around the menu's panel for its shadow.
    readonly property int shadowMargin: composited ? 12 : 0
    readonly property bool dark: theme.dark
    readonly property real menuWidth: {
        let widest = 208;
        const rows = window.menu.rows;
        for (let i = 0; i < rows.length; ++i) {
            if (rows[i].kind === "switch" || rows[i].kind === "action") {
                const chrome = 14 + 26 + 8 + 8 + (rows[i].kind === "switch" ? 8 + 34 : 0);
                widest = Math.max(widest, Math.ceil(titleMetrics.advanceWidth(rows[i].title)) + chrome + 2);
            }
        }
        // Beyond that a title is elided, whole in its tooltip.
        return Math.min(widest, 320);
    }

    // The enabled row after (step 1) or before (step -1) `from`, or -1.
    function nextRow(from, step) {
        const rows = window.menu.rows;
        for (let i = from + step; i >= 0 && i < rows.length; i += step) {
            if ((rows[i].kind === "switch" || rows[i].kind === "action") && rows[i].isEnabled) {
                return i;
            }
        }
        return -1;
    }
    // The row shown at `index`, or null.
    function rowAt(index) {
        const entry = rowRepeater.itemAt(index) as Loader;
        return entry ? entry.item as Item : null;
    }
    function focusRow(index) {
        const row = window.rowAt(index);
        if (row) {
            row.forceActiveFocus(Qt.TabFocusReason);
        }
    }
    function focusedRow() {
        for (let i = 0; i < rowRepeater.count; ++i) {
            const row = window.rowAt(i);
            if (row && row.activeFocus) {
                return i;
            }
        }
        return -1;
    }
    function step(direction) {
        const from = window.focusedRow();
        const next = window.nextRow(from < 0 && direction < 0 ? window.menu.rows.length : from, direction);
        if (next >= 0) {
            window.focusRow(next);
        }
    }
    function runFocusedRow() {
        const index = window.focusedRow();
        if (index >= 0) {
            window.menu.activate(index);
            // A switch rebuilds the rows in place; the highlight stays on it.
            Qt.callLater(() => { if (window.visible) window.focusRow(index); });
        }
    }

    flags: Qt.Popup | Qt.FramelessWindowHint | Qt.NoDropShadowWindowHint
    color: composited ? "transparent" : colors.windowBackground
    width: menuWidth + 2 * shadowMargin
    height: rowsColumn.implicitHeight + 10 + 2 * shadowMargin

    PlatformColors { id: colors; dark: window.dark }
    FontMetrics {
        id: titleMetrics
        font.pixelSize: 13
        font.weight: Font.Medium
    }

    onVisibleChanged: if (visible && window.menu.openedFromKeyboard) Qt.callLater(() => window.focusRow(window.nextRow(-1, 1)))

    Item {
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: window.menu.dismiss()
        Keys.onUpPressed: window.step(-1)
        Keys.onDownPressed: window.step(1)
        Keys.onReturnPressed: window.runFocusedRow()
        Keys.onEnterPressed: window.runFocusedRow()
        Keys.onSpacePressed: window.runFocusedRow()

        Shadow {
            visible: window.composited
            anchors.fill: panel
            blur: 9
            cornerRadius: 8
            offsetY: 3
            color: Qt.rgba(0, 0, 0, window.dark ? 0.45 : 0.2)
        }

        Rectangle {
            id: panel
            anchors.fill: parent
            anchors.margins: window.shadowMargin
            radius: 8
            color: colors.menuMaterial
            border.width: 0.8
            border.color: window.dark ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(0, 0, 0, 0.14)
            Accessible.role: Accessible.PopupMenu
            Accessible.name: "Quillmere"

            Column {
                id: rowsColumn
                y: 5
                width: parent.width

                // By position, so that a rebuild in place lets a switch slide.
                Repeater {
                    id: rowRepeater
                    model: window.menu.rows.length
                    // The rows reach the window and their entry by id. Binding the
                    // file's components would show the linter that this is sound,
                    // but Qt 6.4's Loader refuses to build a bound component.
                    // qmllint disable unqualified
                    delegate: Loader {
                        id: entry
                        required property int index
                        readonly property var modelData: window.menu.rows[index] || ({})
                        objectName: "menuRow" + index
                        width: window.menuWidth
                        sourceComponent: modelData.kind === "separator" ? separator : modelData.kind === "header" ? sectionHeader : menuRow

                        Component {
                            id: menuRow
                            StatusMenuRow {
                                rowWidth: window.menuWidth
                                title: entry.modelData.title
                                systemImage: entry.modelData.systemImage
                                isSelected: entry.modelData.isSelected
                                isEnabled: entry.modelData.isEnabled
                                hasSwitch: entry.modelData.kind === "switch"
                                isOn: entry.modelData.isOn === true
                                dark: window.dark
                                accent: window.theme.accentFill
                                onAction: window.menu.activate(entry.index)
                            }
                        }
                        Component {
                            id: sectionHeader
                            StatusMenuSectionHeader {
                                rowWidth: window.menuWidth
                                title: entry.modelData.title
                                dark: window.dark
                            }
                        }
                        Component {
                            id: separator
                            Item {
                                width: window.menuWidth
                                height: 11
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    x: 12
                                    width: parent.width - 24
                                    height: 1
                                    color: colors.alpha(colors.label, window.dark ? 0.14 : 0.1)
                                }
                            }
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }
}
