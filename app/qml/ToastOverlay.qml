// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the overlay host's message over the whole window: the loading indicator above a black
// mask that takes every click and key (and then gives the keyboard focus back), or a short
// success or error toast.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirlo

FocusScope {
    id: overlay

    readonly property bool shown: OverlayHost.kind !== OverlayHost.None

    visible: shown
    Keys.onPressed: event => event.accepted = OverlayHost.blocking

    FocusHold {
        item: overlay
        held: OverlayHost.blocking
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.5
        visible: OverlayHost.blocking
    }

    MouseArea {
        objectName: "overlayMask"
        anchors.fill: parent
        enabled: OverlayHost.blocking
        hoverEnabled: enabled
        acceptedButtons: Qt.AllButtons
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    // Made while a message is shown only: nothing of it is loaded before the first frame.
    Loader {
        anchors.centerIn: parent
        active: overlay.shown
        sourceComponent: Rectangle {
            objectName: "toast"
            width: Math.max(140, content.implicitWidth + 48)
            height: content.implicitHeight + 40
            radius: 16
            color: Theme.colors.inverseSurface

            Column {
                id: content
                anchors.centerIn: parent
                spacing: 12

                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: OverlayHost.kind === OverlayHost.Loading
                    running: visible
                    Material.accent: Theme.colors.inversePrimary
                }

                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !OverlayHost.blocking
                    size: 40
                    glyph: OverlayHost.kind === OverlayHost.Error ? "cancel" : "check_circle"
                    color: Theme.colors.onInverseSurface
                }

                Label {
                    objectName: "toastText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: OverlayHost.text
                    color: Theme.colors.onInverseSurface
                }
            }
        }
    }
}
