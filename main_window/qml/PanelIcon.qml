import QtQuick
import Quillmere

// The round symbol badge at the start of a panel's header.
Item {
    id: icon

    property string systemImage
    property color tint

    implicitWidth: 48
    implicitHeight: 48

    Shadow {
        anchors.fill: parent
        blur: 12
        cornerRadius: width / 2
        offsetY: 6
        color: Qt.rgba(icon.tint.r, icon.tint.g, icon.tint.b, 0.24)
    }
    GradientFill {
        anchors.fill: parent
        radius: width / 2
        colors: [Qt.rgba(icon.tint.r, icon.tint.g, icon.tint.b, 0.98), Qt.rgba(icon.tint.r, icon.tint.g, icon.tint.b, 0.78)]
    }
    Symbol {
        anchors.centerIn: parent
        name: icon.systemImage
        size: 24
        color: "white"
    }
}
