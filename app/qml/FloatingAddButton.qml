// SPDX-License-Identifier: GPL-3.0-or-later
// The Material 3 floating action button: a 56 px rounded square in the primary container
// colour with the note-with-plus icon and a tooltip.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import Mirlo

AbstractButton {
    id: control

    property string toolTip

    implicitWidth: 56
    implicitHeight: 56
    focusPolicy: Qt.StrongFocus

    ToolTip.visible: (hovered || visualFocus) && toolTip.length > 0
    ToolTip.text: toolTip
    ToolTip.delay: 500
    Accessible.name: toolTip

    contentItem: MaterialIcon {
        glyph: "note_add"
        color: Theme.colors.onPrimaryContainer
    }
    background: Rectangle {
        radius: 16
        color: Theme.colors.primaryContainer
        // The software renderer draws no shadow effect, and nothing of a layer that has one.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ElevationEffect { elevation: control.down ? 4 : 6 }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.onPrimaryContainer
            opacity: control.down ? 0.12 : control.hovered || control.visualFocus ? 0.08 : 0
        }
    }
}
