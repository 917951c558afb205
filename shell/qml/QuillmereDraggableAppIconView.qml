import QtQuick

// The application's icon, which can be dragged out as a file (the desktop
// entry or the executable) into another program's list. A press on it never
// moves the window.
Item {
    id: view

    property string appFileUrl

    readonly property bool canDrag: image.status === Image.Ready && appFileUrl !== ""

    Image {
        id: image
        anchors.fill: parent
        source: "AppIcon.svg"
        sourceSize.width: 164
        sourceSize.height: 164
        fillMode: Image.PreserveAspectFit
        smooth: true
    }

    // What the pointer carries: the platform drags it, so the icon stays put.
    Item {
        id: payload
        width: view.width
        height: view.height

        Drag.dragType: Drag.None
        Drag.supportedActions: Qt.CopyAction
        Drag.proposedAction: Qt.CopyAction
        // text/uri-list lines end in CR LF. Spelled as character codes: Qt 6.8's
        // QML compiler copies an escaped carriage return raw into its C++.
        Drag.mimeData: ({ "text/uri-list": view.appFileUrl + String.fromCharCode(13, 10) })
        Drag.imageSource: Qt.resolvedUrl("AppIcon.svg")
        Drag.hotSpot: Qt.point(width / 2, height / 2)
    }

    // Started by hand rather than bound to the mouse drag: the platform's
    // drag runs its own loop, which would re-enter such a binding.
    Connections {
        target: dragArea.drag
        function onActiveChanged() {
            if (dragArea.drag.active && view.canDrag) {
                payload.Drag.active = true;
                payload.Drag.startDrag(Qt.CopyAction);
                payload.Drag.active = false;
            }
        }
    }

    // Takes the press, so the panel's background drag does not start.
    MouseArea {
        id: dragArea
        anchors.fill: parent
        drag.target: view.canDrag ? payload : null
        onReleased: {
            payload.x = 0;
            payload.y = 0;
        }
    }
}
