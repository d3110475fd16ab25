// SPDX-License-Identifier: GPL-3.0-or-later
// The Material 3 navigation bar: each item an icon over a label, the selected one's icon on a
// pill-shaped indicator. Tapping an item reports it, also when it is already selected.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirlo

Control {
    id: bar

    // [{ icon: name of a bundled icon, label: string }]
    property var items: []
    property int currentIndex: 0

    signal activated(int index)

    implicitHeight: 80
    background: Rectangle { color: Qt.tint(Theme.colors.surface, Qt.alpha(Theme.colors.surfaceTint, 0.08)) }

    contentItem: RowLayout {
        spacing: 8

        Repeater {
            model: bar.items

            AbstractButton {
                id: item

                required property var modelData
                required property int index
                readonly property bool selected: index === bar.currentIndex

                objectName: "bottomItem" + index
                Layout.fillWidth: true
                Layout.fillHeight: true
                focusPolicy: Qt.StrongFocus
                Accessible.name: modelData.label
                onClicked: bar.activated(index)

                contentItem: Item {
                    Rectangle {
                        id: indicator
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 12
                        width: 64
                        height: 32
                        radius: 16
                        color: item.selected ? Theme.colors.secondaryContainer : "transparent"

                        Rectangle {
                            anchors.fill: parent
                            radius: parent.radius
                            color: Theme.colors.onSurface
                            opacity: item.down ? 0.12 : item.hovered || item.visualFocus ? 0.08 : 0
                        }

                        MaterialIcon {
                            anchors.centerIn: parent
                            glyph: item.modelData.icon
                            color: item.selected ? Theme.colors.onSecondaryContainer
                                                 : Theme.colors.onSurfaceVariant
                        }
                    }

                    Label {
                        objectName: "label"
                        anchors.horizontalCenter: parent.horizontalCenter
                        anchors.top: indicator.bottom
                        anchors.topMargin: 4
                        text: item.modelData.label
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: item.selected ? Theme.colors.onSurface : Theme.colors.onSurfaceVariant
                    }
                }
            }
        }
    }
}
