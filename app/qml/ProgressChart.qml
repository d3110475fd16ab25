// SPDX-License-Identifier: GPL-3.0-or-later
// The progress chart of one event: the swims' final times over their dates, the best-so-far
// staircase with the personal bests marked, and the two axes with their labels. The geometry
// comes from the insights state, between 0 and 1; this item only scales it to its plot.
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Mirlo

Item {
    id: chart

    required property InsightsPageState insights
    readonly property real axisWidth: 72
    readonly property real axisHeight: 28

    Item {
        id: plot
        objectName: "progressPlot"
        x: chart.axisWidth
        y: 8
        width: chart.width - chart.axisWidth - 16
        height: chart.height - chart.axisHeight - 8

        Repeater {
            model: chart.insights.timeTicks
            Item {
                id: timeTick
                required property var modelData
                y: timeTick.modelData.at * plot.height
                width: parent.width
                Rectangle { width: parent.width; height: 1; color: Theme.colors.outlineVariant }
                Label {
                    anchors.right: parent.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.top
                    text: timeTick.modelData.label
                    font.pixelSize: 12
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }

        Repeater {
            model: chart.insights.dateTicks
            Item {
                id: dateTick
                required property var modelData
                x: dateTick.modelData.at * plot.width
                height: parent.height
                Rectangle { width: 1; height: parent.height; color: Theme.colors.outlineVariant; opacity: 0.5 }
                Label {
                    anchors.top: parent.bottom
                    anchors.topMargin: 6
                    anchors.horizontalCenter: parent.left
                    text: dateTick.modelData.label
                    font.pixelSize: 12
                    color: Theme.colors.onSurfaceVariant
                }
            }
        }

        Shape {
            anchors.fill: parent
            // Smooth lines from the geometry renderer.
            layer.enabled: true
            layer.samples: 4

            ShapePath {
                strokeColor: Theme.colors.outline
                strokeWidth: 1.5
                fillColor: "transparent"
                scale: Qt.size(plot.width, plot.height)
                PathPolyline { path: chart.insights.chartLine }
            }
            ShapePath {
                strokeColor: Theme.colors.primary
                strokeWidth: 2.5
                fillColor: "transparent"
                joinStyle: ShapePath.MiterJoin
                scale: Qt.size(plot.width, plot.height)
                PathPolyline { path: chart.insights.chartBestLine }
            }
        }

        Repeater {
            objectName: "bestMarks"
            model: chart.insights.chartBestPoints
            Rectangle {
                id: mark
                required property var modelData
                x: mark.modelData.x * plot.width - width / 2
                y: mark.modelData.y * plot.height - height / 2
                width: 10
                height: 10
                radius: 5
                color: Theme.colors.primary
                border.color: Theme.colors.surface
                border.width: 2
            }
        }
    }
}
