// SPDX-License-Identifier: GPL-3.0-or-later
// A Material 3 elevated button: fully rounded, tinted surface, primary label; the M3 disabled
// colours when it cannot be used.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Mirlo

Button {
    id: control

    // Fully rounded unless a page asks for other corners.
    property real cornerRadius: height / 2

    padding: 24
    topPadding: 0
    bottomPadding: 0
    implicitHeight: 40 + topInset + bottomInset
    topInset: 4
    bottomInset: 4
    font.weight: Font.Medium
    // Material 3 labels keep their case.
    font.capitalization: Font.MixedCase
    Accessible.name: text

    contentItem: Text {
        text: control.text
        font: control.font
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: control.enabled ? Theme.colors.primary : Qt.alpha(Theme.colors.onSurface, 0.38)
    }

    background: Rectangle {
        implicitWidth: 64
        radius: control.cornerRadius
        color: control.enabled ? Qt.tint(Theme.colors.surface, Qt.alpha(Theme.colors.surfaceTint, 0.05))
                               : Qt.alpha(Theme.colors.onSurface, 0.12)
        // The software renderer draws no shadow effect, and nothing of a layer that has one.
        layer.enabled: control.enabled && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ElevationEffect { elevation: control.down ? 2 : 1 }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.primary
            opacity: control.down ? 0.12 : control.hovered || control.visualFocus ? 0.08 : 0
        }
    }
}
