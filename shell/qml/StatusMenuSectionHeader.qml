import QtQuick
import Quillmere

// A small heading between status-menu rows.
Item {
    id: header

    property string title
    property real rowWidth: 208
    property bool dark

    PlatformColors { id: colors; dark: header.dark }

    width: rowWidth
    height: 26

    Text {
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 12
        anchors.topMargin: 7
        text: header.title
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: colors.secondaryLabel
        elide: Text.ElideRight
        maximumLineCount: 1
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }
}
