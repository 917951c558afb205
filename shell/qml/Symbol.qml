import QtQuick
import Quillmere

// A system symbol drawn from the bundled Material Icons font. `size` is the
// point size the design gives; the icon font's glyphs sit in a smaller box than
// text of the same size, so they are drawn a little larger to match.
Text {
    id: symbol

    property string name
    property real size: 13
    // Material Icons has a single weight, so the design's weights are kept
    // only as a record of intent.
    property int weight: Font.Normal

    FontLoader {
        source: "MaterialIcons-Regular.ttf"
    }

    text: Symbols.ligature(name)
    font.family: "Material Icons"
    font.pixelSize: Math.round(size * 1.22)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
