// SPDX-License-Identifier: GPL-3.0-or-later
// Pull-to-refresh for a list: pulling its top down past the threshold and letting go asks for a
// reload at once, so the indicator is gone as soon as the list springs back while the new load
// runs. Lay it over the flickable it watches.
import QtQuick
import Mirlo

Item {
    id: pull

    required property Flickable flickable
    readonly property real threshold: 64
    // How far the top is pulled below its resting place (a list's top margin included).
    readonly property real distance: Math.max(0, flickable.originY - flickable.topMargin - flickable.contentY)

    signal refresh()

    height: 48
    visible: distance > 0

    Connections {
        target: pull.flickable
        function onDragEnded() { if (pull.distance >= pull.threshold) pull.refresh() }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(pull.distance, pull.threshold) - height
        width: 40
        height: 40
        radius: 20
        color: Theme.colors.surface
        border.color: Theme.colors.outlineVariant

        MaterialIcon {
            anchors.centerIn: parent
            glyph: "refresh"
            color: Theme.colors.primary
            opacity: Math.min(1, pull.distance / pull.threshold)
            rotation: 360 * Math.min(1, pull.distance / pull.threshold)
        }
    }
}
