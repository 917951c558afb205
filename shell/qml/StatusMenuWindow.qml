import QtQuick
import QtQuick.Window
import Quillmere

// The status menu: a pop-up panel of custom rows built from the controller's
// `rows`. Escape dismisses it.
Window {
    id: window

    required property var menu
    required property var theme

    // Without a compositing manager there is no shadow to make room for: the
    // window is the panel, opaque and cut to its rounded shape.
    property bool composited: true
    readonly property int cornerRadius: composited ? 0 : 8
    // Room around the menu's panel for its shadow.
    readonly property int shadowMargin: composited ? 12 : 0
    readonly property bool dark: theme.dark

    flags: Qt.Popup | Qt.FramelessWindowHint | Qt.NoDropShadowWindowHint
    color: composited ? "transparent" : colors.windowBackground
    width: 208 + 2 * shadowMargin
    height: rowsColumn.implicitHeight + 10 + 2 * shadowMargin

    PlatformColors { id: colors; dark: window.dark }

    Item {
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: window.menu.dismiss()

        Shadow {
            visible: window.composited
            anchors.fill: panel
            blur: 9
            cornerRadius: 8
            offsetY: 3
            color: Qt.rgba(0, 0, 0, window.dark ? 0.45 : 0.2)
        }

        Rectangle {
            id: panel
            anchors.fill: parent
            anchors.margins: window.shadowMargin
            radius: 8
            color: colors.menuMaterial
            border.width: 0.8
            border.color: window.dark ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(0, 0, 0, 0.14)

            Column {
                id: rowsColumn
                y: 5
                width: parent.width

                // By position, so that a rebuild in place lets a switch slide.
                Repeater {
                    model: window.menu.rows.length
                    delegate: Loader {
                        id: entry
                        required property int index
                        readonly property var modelData: window.menu.rows[index] || ({})
                        objectName: "menuRow" + index
                        width: 208
                        sourceComponent: modelData.kind === "separator" ? separator : modelData.kind === "header" ? sectionHeader : menuRow

                        Component {
                            id: menuRow
                            StatusMenuRow {
                                title: entry.modelData.title
                                systemImage: entry.modelData.systemImage
                                isSelected: entry.modelData.isSelected
                                isEnabled: entry.modelData.isEnabled
                                hasSwitch: entry.modelData.kind === "switch"
                                isOn: entry.modelData.isOn === true
                                dark: window.dark
                                accent: window.theme.accentFill
                                onAction: window.menu.activate(entry.index)
                            }
                        }
                        Component {
                            id: sectionHeader
                            StatusMenuSectionHeader {
                                title: entry.modelData.title
                                dark: window.dark
                            }
                        }
                        Component {
                            id: separator
                            Item {
                                width: 208
                                height: 11
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    x: 12
                                    width: parent.width - 24
                                    height: 1
                                    color: colors.alpha(colors.label, window.dark ? 0.14 : 0.1)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
