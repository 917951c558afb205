import QtQuick
import Quillmere

// A system symbol drawn from the bundled Material Icons font, which the
// window factory registers while windows exist. `size` is the point size the
// design gives; the icon font's glyphs sit in a smaller box than text of the
// same size, so they are drawn a little larger to match. The font has one
// weight: emboldening it clogs the finer glyphs, so weights are not reproduced.
Text {
    id: symbol

    property string name
    property real size: 13

    text: Symbols.ligature(name)
    font.family: "Material Icons"
    font.pixelSize: Math.round(size * 1.22)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    // Its text is a ligature's name, not words; the control it sits in has the name.
    Accessible.ignored: true
}
