// SPDX-License-Identifier: GPL-3.0-or-later
// A swim in the personal list: its date, the final time in large type beside every split time,
// a divider, then kind, stroke and distance, over a faint swim picture. A tap opens the swim.
import QtQuick
import QtQuick.Controls
import Mirlo

AbstractButton {
    id: card

    required property int index
    required property string date
    required property string finalTimeText
    required property var splitTexts
    required property string kindText
    required property string styleText
    required property string distanceText

    padding: 20
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    Accessible.name: [date, finalTimeText, kindText, styleText, distanceText].join(" ")

    background: Rectangle {
        radius: 12
        color: Qt.tint(Theme.colors.surface, Qt.alpha(Theme.colors.surfaceTint, 0.05))
        border.color: Theme.colors.outlineVariant
        clip: true

        Image {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            source: Theme.dark ? "../static/img/swim_white.png" : "../static/img/swim_black.png"
            width: sourceSize.width / 5.5
            height: sourceSize.height / 5.5
            opacity: 0.3
        }

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.colors.onSurface
            opacity: card.down ? 0.12 : card.hovered || card.visualFocus ? 0.08 : 0
        }
    }

    contentItem: Column {
        spacing: 4

        Label {
            objectName: "cardDate"
            text: card.date
            font.pixelSize: 15
            color: Theme.colors.onSurface
        }

        Row {
            spacing: 10

            Label {
                objectName: "cardFinalTime"
                text: card.finalTimeText
                font.pixelSize: 40
                color: Theme.colors.onSurface
            }

            Column {
                objectName: "cardSplits"
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: card.splitTexts
                    Label {
                        required property string modelData
                        text: modelData
                        color: Theme.colors.onSurfaceVariant
                    }
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: "grey"
            opacity: 0.5
        }

        Row {
            objectName: "cardFacts"
            spacing: 10
            Label { text: card.kindText; color: Theme.colors.onSurface }
            Label { text: card.styleText; color: Theme.colors.onSurface }
            Label { text: card.distanceText; color: Theme.colors.onSurface }
        }
    }
}
