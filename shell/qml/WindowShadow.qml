import QtQuick
import Quillmere

// The shadow a window casts on the desktop: a wide soft one and a tight one
// close to its edge, stronger in the dark scheme.
Item {
    id: shadow

    property real cornerRadius
    property bool dark

    Shadow {
        anchors.fill: parent
        blur: 24
        cornerRadius: shadow.cornerRadius
        offsetY: 8
        color: Qt.rgba(0, 0, 0, shadow.dark ? 0.5 : 0.28)
    }
    Shadow {
        anchors.fill: parent
        blur: 3
        cornerRadius: shadow.cornerRadius
        offsetY: 1
        color: Qt.rgba(0, 0, 0, shadow.dark ? 0.4 : 0.16)
    }
}
