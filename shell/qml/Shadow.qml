import QtQuick

// The soft shadow (or glow) of a rounded rectangle the size of this item,
// drawn from a pre-rendered picture so that no shader is needed. Fill the
// shape it belongs to and stack it below that shape.
Item {
    id: shadow

    property color color: "black"
    // How far the shadow reaches beyond the shape.
    property real blur: 8
    property real cornerRadius: 0
    property real offsetX: 0
    property real offsetY: 0

    readonly property int blurPixels: Math.max(0, Math.round(blur))
    readonly property int cornerPixels: Math.max(0, Math.round(Math.min(cornerRadius, width / 2, height / 2)))
    readonly property int patchBorder: 2 * blurPixels + cornerPixels
    // A nine-patch stretches only when the shape leaves room for its middle.
    readonly property bool stretches: width >= 2 * (blurPixels + cornerPixels) + 1 && height >= 2 * (blurPixels + cornerPixels) + 1
    readonly property string hex: hexByte(color.r) + hexByte(color.g) + hexByte(color.b)

    // A colour channel as two hexadecimal digits.
    function hexByte(channel) {
        return ("0" + Math.round(channel * 255).toString(16)).slice(-2);
    }

    BorderImage {
        x: -shadow.blurPixels + shadow.offsetX
        y: -shadow.blurPixels + shadow.offsetY
        width: shadow.width + 2 * shadow.blurPixels
        height: shadow.height + 2 * shadow.blurPixels
        visible: shadow.color.a > 0 && shadow.width > 0 && shadow.height > 0
        opacity: shadow.color.a
        // Kept with the item only: a closed window leaves no pictures behind.
        cache: false
        smooth: true
        border.left: shadow.stretches ? shadow.patchBorder : 0
        border.right: shadow.stretches ? shadow.patchBorder : 0
        border.top: shadow.stretches ? shadow.patchBorder : 0
        border.bottom: shadow.stretches ? shadow.patchBorder : 0
        source: !visible ? "" : shadow.stretches
            ? "image://shadow/%1/%2/%3".arg(shadow.blurPixels).arg(shadow.cornerPixels).arg(shadow.hex)
            : "image://shadow/%1/%2/%3/%4/%5".arg(shadow.blurPixels).arg(shadow.cornerPixels).arg(shadow.hex).arg(Math.ceil(shadow.width)).arg(Math.ceil(shadow.height))
    }
}
