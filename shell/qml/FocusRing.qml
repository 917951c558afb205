import QtQuick

// The keyboard's focus ring: an outline in the accent colour just outside its
// parent, shown only while `shown` (a control's visualFocus, which only the
// keyboard sets).
Rectangle {
    property bool shown
    // The parent's own corner radius; the ring follows it at its distance.
    property real controlRadius: 8
    readonly property real gap: 2

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -(gap + border.width)
    radius: controlRadius + gap + border.width
    color: "transparent"
    border.width: 2
    visible: shown
}
