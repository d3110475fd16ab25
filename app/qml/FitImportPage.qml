// SPDX-License-Identifier: GPL-3.0-or-later
// The import of a watch's pool swim, pushed over the entry form with the file chosen there:
// the file's intervals, the lengths of the chosen one with those that cannot be right marked,
// the corrections (merge, split, stroke, undo), and "Use this swim", which fills the form and
// goes back to it. A file that cannot be imported shows why. The file is read beside the
// window: meanwhile the page turns a busy indicator and the back arrow leaves it. The state
// decides; this page lays out and binds.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mirlo

Page {
    id: page
    objectName: "fitImportPage"

    // The entry form's state, which "Use this swim" fills, and the file to read.
    property DataAddPartState form
    property url file

    readonly property var texts: TranslationProvider.translations
    // The length the corrections act on: -1 for none.
    property int chosenLength: -1
    readonly property var chosen: chosenLength >= 0 ? fitImport.lengths[chosenLength] : undefined

    background: Rectangle { color: Theme.colors.background }
    header: PageAppBar {
        page: page
        title: page.texts.fit_import_title
    }

    FitImportState {
        id: fitImport
        objectName: "fitImportState"
        onIntervalChanged: page.chosenLength = -1
        // After a merge or an undo the chosen length may be past the last one.
        onLengthsChanged: page.chosenLength = Math.min(page.chosenLength, lengths.length - 1)
    }

    // Read once both properties are in, not on the way.
    Component.onCompleted: fitImport.file = page.file

    Connections {
        target: TranslationProvider
        function onTranslationsChanged() { fitImport.retranslate() }
    }

    Shortcut {
        sequences: [StandardKey.Undo]
        enabled: page.StackView.status === StackView.Active && fitImport.canUndo
        onActivated: fitImport.undo()
    }

    component SectionTitle: Label {
        font.pixelSize: 20
        color: Theme.colors.onSurface
    }

    // A cell of a row: a fixed width, or the rest of the row.
    component Cell: Label {
        property real share: 0
        Layout.preferredWidth: share
        Layout.fillWidth: share === 0
        elide: Text.ElideRight
        color: Theme.colors.onSurface
    }

    component HeadCell: Cell {
        font.pixelSize: 12
        color: Theme.colors.onSurfaceVariant
    }

    component Rule: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.colors.outlineVariant
    }

    // A row of a list: chosen by a click, or by Space or Enter once Tab has reached it.
    component ListRow: ItemDelegate {
        property bool chosen: false
        focusPolicy: Qt.StrongFocus
        width: ListView.view.width
        padding: 8
        leftPadding: 12
        rightPadding: 12
        highlighted: chosen
        font.pixelSize: 14
        background: Rectangle {
            radius: 8
            color: parent.chosen ? Theme.colors.secondaryContainer
                 : parent.down ? Qt.alpha(Theme.colors.onSurface, 0.12)
                 : parent.hovered || parent.visualFocus ? Qt.alpha(Theme.colors.onSurface, 0.08) : "transparent"
            border.width: parent.visualFocus ? 2 : 0
            border.color: Theme.colors.primary
        }
    }

    component TextButton: Button {
        flat: true
        font.capitalization: Font.MixedCase
        Accessible.name: text
        Material.foreground: Theme.colors.primary
    }

    // The file is being read.
    ColumnLayout {
        objectName: "fitReading"
        anchors.centerIn: parent
        spacing: 12
        visible: fitImport.reading

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: fitImport.reading
            Accessible.name: page.texts.fit_reading
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            color: Theme.colors.onSurfaceVariant
            text: page.texts.fit_reading
        }
    }

    // The file cannot be imported: why.
    ColumnLayout {
        objectName: "fitProblem"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        spacing: 12
        visible: fitImport.problem.length > 0

        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            glyph: "error"
            size: 40
            color: Theme.colors.error
        }
        Label {
            objectName: "fitProblemText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: Theme.colors.onSurface
            text: fitImport.problem
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            color: Theme.colors.onSurfaceVariant
            text: fitImport.fileName
        }
    }

    GridLayout {
        id: body
        anchors.fill: parent
        anchors.margins: 16
        // Side by side where there is room, one above the other where there is not.
        columns: width >= 800 ? 2 : 1
        columnSpacing: 24
        rowSpacing: 8
        visible: !fitImport.reading && fitImport.problem.length === 0

        Label {
            objectName: "fitFileLine"
            Layout.columnSpan: body.columns
            Layout.fillWidth: true
            elide: Text.ElideMiddle
            color: Theme.colors.onSurfaceVariant
            text: fitImport.fileName + "  ·  " + page.texts.fit_pool + " " + fitImport.poolText
        }

        ColumnLayout {
            Layout.preferredWidth: body.columns === 2 ? 470 : body.width
            Layout.fillWidth: body.columns === 1
            Layout.fillHeight: true
            spacing: 4

            SectionTitle { text: page.texts.fit_intervals }
            RowLayout {
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                spacing: 8
                HeadCell { text: "#"; share: 24 }
                HeadCell { text: page.texts.detail_label_4; share: 88 }
                HeadCell { text: page.texts.detail_label_1 }
                HeadCell { text: page.texts.detail_label_3; share: 60 }
                HeadCell { text: page.texts.fit_time; share: 64 }
                Item { Layout.preferredWidth: 20 }
            }
            Rule {}
            ListView {
                id: intervalList
                objectName: "intervalList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 120
                clip: true
                spacing: 2
                model: fitImport.intervals
                ScrollBar.vertical: ScrollBar {}
                delegate: ListRow {
                    id: intervalRow
                    required property var modelData
                    required property int index
                    objectName: "intervalRow" + index
                    chosen: index === fitImport.intervalIndex
                    Accessible.name: [modelData.number, modelData.date, modelData.stroke, modelData.distance,
                                      modelData.time, modelData.doubtful ? page.texts.fit_doubtful : ""].join(" ")
                    onClicked: fitImport.intervalIndex = index
                    contentItem: RowLayout {
                        spacing: 8
                        Cell { text: intervalRow.modelData.number; share: 24 }
                        Cell { text: intervalRow.modelData.date; share: 88 }
                        Cell { text: intervalRow.modelData.stroke }
                        Cell { text: intervalRow.modelData.distance; share: 60 }
                        Cell { text: intervalRow.modelData.time; share: 64 }
                        MaterialIcon {
                            Layout.preferredWidth: 20
                            glyph: "warning"
                            size: 20
                            color: Theme.colors.error
                            opacity: intervalRow.modelData.doubtful ? 1 : 0
                            ToolTip.visible: intervalRow.modelData.doubtful && intervalRow.hovered
                            ToolTip.text: page.texts.fit_doubtful
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 4

            SectionTitle { text: page.texts.fit_lengths }
            RowLayout {
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                spacing: 8
                HeadCell { text: "#"; share: 24 }
                HeadCell { text: page.texts.fit_time; share: 64 }
                HeadCell { text: page.texts.fit_strokes; share: 80; horizontalAlignment: Text.AlignRight }
                HeadCell { text: page.texts.detail_label_1; share: 140; Layout.leftMargin: 8 }
                HeadCell {}
            }
            Rule {}
            Label {
                objectName: "chooseIntervalHint"
                Layout.topMargin: 12
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: Theme.colors.onSurfaceVariant
                text: page.texts.fit_choose_interval
                visible: fitImport.intervalIndex < 0
            }
            ListView {
                id: lengthList
                objectName: "lengthList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 120
                clip: true
                spacing: 2
                model: fitImport.lengths
                ScrollBar.vertical: ScrollBar {}
                delegate: ListRow {
                    id: lengthRow
                    required property var modelData
                    required property int index
                    objectName: "lengthRow" + index
                    chosen: index === page.chosenLength
                    Accessible.name: [modelData.number, modelData.time, modelData.strokes + " " + page.texts.fit_strokes,
                                      modelData.stroke, modelData.doubt].join(" ")
                    onClicked: page.chosenLength = index
                    contentItem: RowLayout {
                        spacing: 8
                        Cell { text: lengthRow.modelData.number; share: 24 }
                        Cell { text: lengthRow.modelData.time; share: 64 }
                        Cell { text: lengthRow.modelData.strokes; share: 80; horizontalAlignment: Text.AlignRight }
                        Cell { text: lengthRow.modelData.stroke; share: 140; Layout.leftMargin: 8 }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            visible: lengthRow.modelData.doubt.length > 0
                            MaterialIcon {
                                Layout.alignment: Qt.AlignTop
                                glyph: "warning"
                                size: 18
                                color: Theme.colors.error
                            }
                            Cell {
                                objectName: "lengthDoubt" + lengthRow.index
                                text: lengthRow.modelData.doubt
                                elide: Text.ElideNone
                                wrapMode: Text.Wrap
                                font.pixelSize: 12
                                color: Theme.colors.error
                            }
                        }
                        Item {
                            Layout.fillWidth: true
                            visible: lengthRow.modelData.doubt.length === 0
                        }
                    }
                }
            }

            Flow {
                objectName: "corrections"
                Layout.fillWidth: true
                spacing: 8
                TextButton {
                    objectName: "mergeButton"
                    text: page.texts.fit_merge
                    enabled: page.chosenLength >= 0 && page.chosenLength < lengthList.count - 1
                    onClicked: fitImport.mergeWithNext(page.chosenLength)
                }
                TextButton {
                    objectName: "splitButton"
                    text: page.texts.fit_split
                    enabled: page.chosenLength >= 0
                    onClicked: fitImport.splitInTwo(page.chosenLength)
                }
                ComboBox {
                    id: strokeChoice
                    objectName: "strokeChoice"
                    width: 190
                    Accessible.name: page.texts.detail_label_1 + " " + displayText
                    enabled: page.chosenLength >= 0
                    textRole: "text"
                    valueRole: "value"
                    model: fitImport.strokeItems
                    // Set, not bound: the chosen length's stroke, shown again after every change.
                    function follow() { currentIndex = page.chosen ? indexOfValue(page.chosen.strokeValue) : -1 }
                    Connections {
                        target: page
                        function onChosenChanged() { strokeChoice.follow() }
                    }
                    onModelChanged: follow()
                    onActivated: fitImport.setStroke(page.chosenLength, currentValue)
                }
                TextButton {
                    objectName: "undoButton"
                    text: page.texts.fit_undo
                    enabled: fitImport.canUndo
                    onClicked: fitImport.undo()
                }
            }

            Label {
                objectName: "splitsLine"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: Theme.colors.onSurface
                visible: fitImport.splitsText.length > 0
                text: page.texts.detail_label_7 + ":  " + fitImport.splitsText
            }
        }

        Rule { Layout.columnSpan: body.columns }

        RowLayout {
            Layout.columnSpan: body.columns
            Layout.fillWidth: true
            spacing: 16
            Label {
                objectName: "pointsNote"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Theme.colors.onSurfaceVariant
                text: page.texts.fit_points_note
            }
            ElevatedButton {
                objectName: "useSwimButton"
                text: page.texts.fit_use
                enabled: fitImport.intervalIndex >= 0
                onClicked: {
                    fitImport.use(page.form)
                    page.StackView.view.pop()
                }
            }
        }
    }
}
