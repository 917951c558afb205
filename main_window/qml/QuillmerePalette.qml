import QtQuick

// The main window's colour lists, for the current scheme and accent colour.
QtObject {
    property bool dark
    property color accent

    function tone(c, opacity) {
        return Qt.rgba(c.r, c.g, c.b, c.a * opacity);
    }

    readonly property var windowGradient: dark
        ? [Qt.rgba(1, 1, 1, 0.07), tone(accent, 0.05), Qt.rgba(0, 0, 0, 0.16)]
        : [Qt.rgba(1, 1, 1, 0.34), tone(accent, 0.055), Qt.rgba(1, 1, 1, 0.12)]
    readonly property var windowTopHighlight: dark
        ? [Qt.rgba(1, 1, 1, 0.085), Qt.rgba(1, 1, 1, 0.035), Qt.rgba(1, 1, 1, 0)]
        : [Qt.rgba(1, 1, 1, 0.28), Qt.rgba(1, 1, 1, 0.12), Qt.rgba(1, 1, 1, 0)]
    readonly property var panelOverlayGradient: dark
        ? [Qt.rgba(1, 1, 1, 0.1), tone(accent, 0.055), Qt.rgba(0, 0, 0, 0.08)]
        : [Qt.rgba(1, 1, 1, 0.3), Qt.rgba(1, 1, 1, 0.1)]

    function secondaryButtonFill(isPressed) {
        return dark ? Qt.rgba(1, 1, 1, isPressed ? 0.14 : 0.085) : Qt.rgba(0, 0, 0, isPressed ? 0.08 : 0.05);
    }
}
