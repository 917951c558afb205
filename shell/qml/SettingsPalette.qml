import QtQuick

// The settings window's own colours, for the current scheme.
QtObject {
    property bool dark
    // The desktop's accent, under white and as text.
    property color accent: Qt.rgba(0.03, 0.47, 0.98, 1)
    property color accentText: accent

    readonly property color blue: accent
    readonly property color sky: Qt.rgba(0.12, 0.58, 0.92, 1)
    readonly property color indigo: Qt.rgba(0.34, 0.39, 0.95, 1)
    readonly property color mint: Qt.rgba(0.02, 0.62, 0.64, 1)
    readonly property color windowTop: Qt.rgba(0.97, 0.99, 1.0, 1)
    readonly property color windowMid: Qt.rgba(0.91, 0.97, 1.0, 1)
    readonly property color windowBottom: Qt.rgba(0.96, 0.99, 0.98, 1)
    readonly property color buttonFill: Qt.rgba(0.85, 0.93, 1.0, 1)

    function tone(c, opacity) {
        return Qt.rgba(c.r, c.g, c.b, c.a * opacity);
    }

    readonly property var headerGradient: dark
        ? [Qt.rgba(1, 1, 1, 0.075), tone(blue, 0.12), tone(mint, 0.08)]
        : [Qt.rgba(1, 1, 1, 0.58), tone(blue, 0.1), tone(mint, 0.08)]
    readonly property var dividerGradient: dark
        ? [Qt.rgba(1, 1, 1, 0.12), tone(blue, 0.22)]
        : [Qt.rgba(1, 1, 1, 0.72), tone(blue, 0.16)]
    readonly property var windowGradient: dark
        ? [Qt.rgba(0.055, 0.075, 0.095, 0.98), Qt.rgba(0.03, 0.07, 0.1, 0.94), Qt.rgba(0.02, 0.05, 0.055, 0.94)]
        : [tone(windowTop, 0.82), tone(windowMid, 0.7), tone(windowBottom, 0.78)]

    function secondaryButtonGradient(isPressed) {
        return dark
            ? [Qt.rgba(0.135, 0.17, 0.205, isPressed ? 0.98 : 0.82), tone(blue, isPressed ? 0.26 : 0.18)]
            : [tone(buttonFill, isPressed ? 0.98 : 0.78), tone(blue, isPressed ? 0.2 : 0.12)];
    }
}
