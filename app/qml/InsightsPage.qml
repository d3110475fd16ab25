// SPDX-License-Identifier: GPL-3.0-or-later
// The insights page, pushed over the home screen: personal bests per event (races only or all
// swims) with their FINA points, the progress of a chosen event, the pace and lap evenness of a
// chosen swim, and the export of every swim as a CSV file.
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Mirlo

Page {
    id: page
    objectName: "insightsPage"

    readonly property var texts: TranslationProvider.translations
    readonly property int sheetWidth: Math.min(width - 32, 880)

    background: Rectangle { color: Theme.colors.background }
    header: PageAppBar {
        page: page
        title: page.texts.insights_title
    }

    InsightsPageState {
        id: insights
        objectName: "insightsState"
    }

    Connections {
        target: TranslationProvider
        function onTranslationsChanged() { insights.retranslate() }
    }

    component SectionTitle: Label {
        font.pixelSize: 20
        color: Theme.colors.onSurface
        topPadding: 8
    }

    component Cell: Label {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        elide: Text.ElideRight
        color: Theme.colors.onSurface
    }

    component Fact: Column {
        property alias label: factLabel.text
        property alias value: factValue.text
        property alias valueObjectName: factValue.objectName
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: 4
        Label { id: factLabel; font.pixelSize: 12; color: Theme.colors.onSurfaceVariant }
        Label { id: factValue; font.pixelSize: 20; color: Theme.colors.onSurface }
    }

    BusyIndicator {
        objectName: "insightsProgress"
        anchors.centerIn: parent
        width: 30
        height: 30
        padding: 0
        visible: insights.swims.waiting
        running: visible
    }

    MaterialIcon {
        objectName: "insightsError"
        anchors.centerIn: parent
        glyph: "error"
        size: 40
        color: Theme.colors.error
        visible: insights.swims.failed
    }

    Label {
        objectName: "insightsEmpty"
        anchors.centerIn: parent
        text: page.texts.insights_empty
        color: Theme.colors.onSurfaceVariant
        visible: !insights.swims.waiting && !insights.swims.failed && !insights.hasSwims
    }

    ScrollView {
        id: scroller
        objectName: "insightsScroll"
        anchors.fill: parent
        contentWidth: availableWidth
        visible: insights.hasSwims

        ColumnLayout {
            x: (scroller.availableWidth - width) / 2
            width: page.sheetWidth
            spacing: 12

            Item { implicitHeight: 4 }

            RowLayout {
                Layout.fillWidth: true
                SectionTitle { text: page.texts.insights_bests; Layout.fillWidth: true }
                Switch {
                    objectName: "racesOnlySwitch"
                    text: page.texts.insights_races_only
                    Accessible.name: text
                    Accessible.role: Accessible.CheckBox
                    checked: insights.racesOnly
                    onToggled: insights.racesOnly = checked
                }
            }

            ColumnLayout {
                objectName: "bestsTable"
                Layout.fillWidth: true
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 36
                    Cell { text: page.texts.insights_event; font.weight: Font.Medium; Layout.preferredWidth: 2 }
                    Cell { text: page.texts.detail_label_5; font.weight: Font.Medium }
                    Cell { text: page.texts.detail_label_4; font.weight: Font.Medium }
                    Cell { text: page.texts.detail_label_2; font.weight: Font.Medium }
                    Cell { text: page.texts.detail_label_6; font.weight: Font.Medium; Layout.preferredWidth: 1.4 }
                }
                Repeater {
                    model: insights.bests
                    ColumnLayout {
                        id: bestRow
                        required property string event
                        required property string time
                        required property string date
                        required property string kind
                        required property string points
                        required property int index
                        objectName: "bestRow" + index
                        Layout.fillWidth: true
                        spacing: 0
                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.colors.outlineVariant }
                        RowLayout {
                            Layout.fillWidth: true
                            Layout.preferredHeight: 36
                            Cell { text: bestRow.event; Layout.preferredWidth: 2 }
                            Cell { text: bestRow.time; objectName: "bestTime" + bestRow.index }
                            Cell { text: bestRow.date }
                            Cell { text: bestRow.kind }
                            Cell {
                                text: bestRow.points
                                objectName: "bestPoints" + bestRow.index
                                Layout.preferredWidth: 1.4
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                SectionTitle { text: page.texts.insights_progress; Layout.fillWidth: true }
                ComboBox {
                    objectName: "eventChooser"
                    Accessible.name: page.texts.insights_event + " " + displayText
                    Accessible.role: Accessible.ComboBox
                    Layout.preferredWidth: 280
                    model: insights.eventNames
                    currentIndex: insights.eventIndex
                    onActivated: index => insights.eventIndex = index
                }
            }

            ProgressChart {
                objectName: "progressChart"
                Layout.fillWidth: true
                Layout.preferredHeight: 280
                insights: insights
            }

            Row {
                spacing: 8
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 10; height: 10; radius: 5
                    color: Theme.colors.primary
                }
                Label { text: page.texts.insights_best_mark; color: Theme.colors.onSurfaceVariant; font.pixelSize: 12 }
            }

            RowLayout {
                objectName: "paceSection"
                Layout.fillWidth: true
                SectionTitle { text: page.texts.insights_pace; Layout.fillWidth: true }
                ComboBox {
                    objectName: "swimChooser"
                    Accessible.name: page.texts.insights_swim + " " + displayText
                    Accessible.role: Accessible.ComboBox
                    Layout.preferredWidth: 360
                    model: insights.swimNames
                    currentIndex: insights.swimIndex
                    onActivated: index => insights.swimIndex = index
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Fact { label: page.texts.insights_pace_100; value: insights.paceText; valueObjectName: "paceText" }
                Fact { label: page.texts.insights_lap_spread; value: insights.lapSpreadText; valueObjectName: "lapSpreadText" }
                Fact { label: page.texts.insights_fastest_lap; value: insights.fastestLapText; valueObjectName: "fastestLapText" }
                Fact { label: page.texts.insights_slowest_lap; value: insights.slowestLapText; valueObjectName: "slowestLapText" }
            }

            // One bar per 50 m lap, the slowest lap's the longest.
            Column {
                objectName: "lapBars"
                Layout.fillWidth: true
                spacing: 2
                Repeater {
                    model: insights.laps
                    Row {
                        id: lapRow
                        required property var modelData
                        spacing: 8
                        Label {
                            width: 56
                            horizontalAlignment: Text.AlignRight
                            text: lapRow.modelData.label
                            font.pixelSize: 12
                            color: Theme.colors.onSurfaceVariant
                        }
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: (page.sheetWidth - 140) * lapRow.modelData.share
                            height: 12
                            radius: 3
                            color: lapRow.modelData.slowest ? Theme.colors.error
                                 : lapRow.modelData.fastest ? Theme.colors.primary : Theme.colors.secondaryContainer
                        }
                        Label { text: lapRow.modelData.time; font.pixelSize: 12; color: Theme.colors.onSurface }
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 16
                Button {
                    objectName: "exportButton"
                    text: page.texts.insights_export
                    Accessible.name: text
                    font.capitalization: Font.MixedCase
                    icon.source: "../static/icons/file_download.svg"
                    onClicked: saveDialog.open()
                }
                Label {
                    objectName: "exportStatus"
                    text: insights.exportStatus === InsightsPageState.Saved ? page.texts.insights_export_done
                        : insights.exportStatus === InsightsPageState.Failed ? page.texts.insights_export_failed : ""
                    color: insights.exportStatus === InsightsPageState.Failed ? Theme.colors.error : Theme.colors.onSurfaceVariant
                }
            }

            Item { implicitHeight: 16 }
        }
    }

    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        fileMode: FileDialog.SaveFile
        nameFilters: ["CSV (*.csv)"]
        defaultSuffix: "csv"
        selectedFile: insights.exportFile
        currentFolder: String(insights.exportFile).replace(/\/[^\/]*$/, "")
        // Qt 6.4's own dialog labels its button "Open" in every mode; the toolkit's word for it.
        acceptLabel: qsTranslate("QPlatformTheme", "Save")
        onAccepted: insights.exportTo(selectedFile)
    }
}
