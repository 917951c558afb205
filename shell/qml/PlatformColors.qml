import QtQuick

// The platform's named colours in the current scheme, and the translucent
// materials, which X11 cannot blur: they are semi-transparent fills tuned to
// read well over whatever lies behind.
QtObject {
    property bool dark

    readonly property color label: dark ? Qt.rgba(1, 1, 1, 0.85) : Qt.rgba(0, 0, 0, 0.85)
    // Stronger than the usual 0.6: at that the secondary texts stay near 3:1.
    readonly property color secondaryLabel: dark ? Qt.rgba(0.92, 0.92, 0.96, 0.8) : Qt.rgba(0.24, 0.24, 0.26, 0.84)
    readonly property color tertiaryLabel: dark ? Qt.rgba(0.92, 0.92, 0.96, 0.3) : Qt.rgba(0.24, 0.24, 0.26, 0.3)
    readonly property color windowBackground: dark ? "#2b2b2d" : "#ececec"
    readonly property color blue: dark ? "#0a84ff" : "#007aff"
    readonly property color green: dark ? "#32d74b" : "#28cd41"
    readonly property color orange: dark ? "#ff9f0a" : "#ff9500"
    readonly property color red: dark ? "#ff453a" : "#ff3b30"
    readonly property color gray: dark ? "#98989d" : "#8e8e93"
    // The same hues where they colour text on the window's surfaces, or lie
    // under white text, dark enough (or light enough) for 4.5:1.
    readonly property color greenText: dark ? "#32d74b" : "#1e7b2f"
    readonly property color orangeText: dark ? "#ff9f0a" : "#9a4d00"
    readonly property color redFill: "#d12a1f"

    // Window-wide materials stand over the desktop and stay nearly opaque;
    // those of controls stand over the window and stay light.
    readonly property color windowUltraThinMaterial: dark ? Qt.rgba(0.11, 0.12, 0.13, 0.93) : Qt.rgba(0.93, 0.94, 0.96, 0.93)
    readonly property color windowRegularMaterial: dark ? Qt.rgba(0.12, 0.12, 0.13, 0.96) : Qt.rgba(0.95, 0.96, 0.97, 0.96)
    readonly property color menuMaterial: dark ? Qt.rgba(0.17, 0.17, 0.18, 0.97) : Qt.rgba(0.96, 0.96, 0.96, 0.97)
    readonly property color ultraThinMaterial: dark ? Qt.rgba(0.22, 0.23, 0.25, 0.22) : Qt.rgba(1, 1, 1, 0.22)
    readonly property color thinMaterial: dark ? Qt.rgba(0.2, 0.21, 0.23, 0.4) : Qt.rgba(1, 1, 1, 0.36)

    // The colour `c` with its alpha multiplied by `opacity`.
    function alpha(c, opacity) {
        return Qt.rgba(c.r, c.g, c.b, c.a * opacity);
    }
}
