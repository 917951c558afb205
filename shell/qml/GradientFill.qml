import QtQuick
import Quillmere

// A linear gradient of two or three evenly spread colours over the item,
// optionally in a rounded rectangle. Runs from the top-leading to the
// bottom-trailing corner unless `direction` says otherwise.
Item {
    id: fill

    property var colors: []
    property real radius: 0
    // "diagonal", "horizontal" (leading to trailing) or "vertical" (top to bottom)
    property string direction: "diagonal"

    readonly property color first: colors.length > 0 ? colors[0] : "transparent"
    readonly property color last: colors.length > 0 ? colors[colors.length - 1] : "transparent"
    readonly property color middle: colors.length > 2 ? colors[1] : Qt.rgba((first.r + last.r) / 2, (first.g + last.g) / 2, (first.b + last.b) / 2, (first.a + last.a) / 2)

    Rectangle {
        anchors.fill: parent
        visible: fill.direction !== "diagonal"
        radius: fill.radius
        gradient: Gradient {
            orientation: fill.direction === "horizontal" ? Gradient.Horizontal : Gradient.Vertical
            GradientStop { position: 0; color: fill.first }
            GradientStop { position: 0.5; color: fill.middle }
            GradientStop { position: 1; color: fill.last }
        }
    }

    DiagonalGradient {
        anchors.fill: parent
        visible: fill.direction === "diagonal"
        radius: fill.radius
        colors: [fill.first, fill.middle, fill.last]
    }
}
