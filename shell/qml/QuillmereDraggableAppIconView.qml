import QtQuick
import Quillmere

// The application's icon, which can be dragged out as a file (the desktop
// entry or the executable) into another program's list. A press on it never
// moves the window.
Item {
    id: view

    property string appFileUrl

    Image {
        id: image
        anchors.fill: parent
        source: "AppIcon.svg"
        sourceSize: Qt.size(164, 164)
        fillMode: Image.PreserveAspectFit
        smooth: true

        Drag.active: dragHandler.active && view.canDrag
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        Drag.proposedAction: Qt.CopyAction
        Drag.mimeData: ({ "text/uri-list": view.appFileUrl + "\r\n" })
        Drag.imageSource: Qt.resolvedUrl("AppIcon.svg")
    }

    readonly property bool canDrag: image.status === Image.Ready && appFileUrl !== ""

    // Swallows the press so that the panel's background drag does not start.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
    }

    DragHandler {
        id: dragHandler
        target: null
    }
}
