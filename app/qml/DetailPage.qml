// SPDX-License-Identifier: GPL-3.0-or-later
// The detail page of a swim, pushed as a full-screen dialog: total time and FINA points (male /
// female), date, stroke and kind, the split and lap table, and the delete button.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirlo

Page {
    id: page
    objectName: "detailPage"

    // [splitTimes, date, styleCode, kindCode, distance, recordId]
    property var recordData

    readonly property var texts: TranslationProvider.translations
    readonly property int columnWidth: 120

    background: Rectangle { color: Theme.colors.background }
    header: PageAppBar {
        page: page
        closeControl: true
        title: page.texts.detail_mtitle_3
    }

    DetailPageState {
        id: detail
        objectName: "detailState"
        recordData: page.recordData
        onCloseRequested: if (page.StackView.view) page.StackView.view.pop()
    }

    // A new language builds the page again, points included.
    Connections {
        target: TranslationProvider
        function onTranslationsChanged() { detail.rebuild() }
    }

    component Block: Column {
        property alias label: labelText.text
        property alias value: valueText.text
        property alias valueObjectName: valueText.objectName
        width: 100
        spacing: 4
        Label {
            id: labelText
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 9
            color: Theme.colors.onSurfaceVariant
        }
        Label {
            id: valueText
            anchors.horizontalCenter: parent.horizontalCenter
            font.pixelSize: 20
            color: Theme.colors.onSurface
        }
    }

    component Fact: Column {
        property alias glyph: icon.glyph
        property alias text: factText.text
        property alias textObjectName: factText.objectName
        width: 100
        spacing: 4
        MaterialIcon {
            id: icon
            anchors.horizontalCenter: parent.horizontalCenter
            size: 40
            color: Theme.colors.primary
        }
        Label {
            id: factText
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.colors.onSurface
        }
    }

    component Cell: Label {
        width: page.columnWidth
        height: 40
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.colors.onSurface
    }

    ScrollView {
        id: scroller
        objectName: "detailScroll"
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            width: scroller.availableWidth
            topPadding: 16
            bottomPadding: 24

            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.texts.detail_mtitle_1
                font.pixelSize: 20
                color: Theme.colors.onSurface
            }

            RowLayout {
                width: Math.min(parent.width, 480)
                anchors.horizontalCenter: parent.horizontalCenter
                Item { Layout.fillWidth: true }
                Block { label: page.texts.detail_label_5; value: detail.totalTimeText; valueObjectName: "totalTime" }
                Item { Layout.fillWidth: true }
                Block { label: page.texts.detail_label_6; value: detail.pointsText; valueObjectName: "points" }
                Item { Layout.fillWidth: true }
            }

            RowLayout {
                objectName: "detailFacts"
                width: Math.min(parent.width, 560)
                anchors.horizontalCenter: parent.horizontalCenter
                Item { Layout.fillWidth: true }
                Fact { glyph: "calendar_today"; text: detail.date; textObjectName: "detailDate" }
                Item { Layout.fillWidth: true }
                Fact { glyph: "pool"; text: detail.styleText; textObjectName: "detailStyle" }
                Item { Layout.fillWidth: true }
                Fact { glyph: "format_align_left"; text: detail.kindText; textObjectName: "detailKind" }
                Item { Layout.fillWidth: true }
            }

            Item { width: 1; height: 20 }

            Label {
                objectName: "lapTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.texts.detail_mtitle_2
                font.pixelSize: 20
                color: Theme.colors.onSurface
            }

            Column {
                objectName: "lapTable"
                anchors.horizontalCenter: parent.horizontalCenter

                Row {
                    Cell { text: page.texts.detail_label_3; font.weight: Font.Medium }
                    Cell { text: page.texts.detail_label_7; font.weight: Font.Medium }
                    Cell { text: page.texts.detail_label_8; font.weight: Font.Medium }
                }
                Repeater {
                    model: detail.laps
                    Item {
                        required property var modelData
                        required property int index
                        objectName: "lapRow" + index
                        width: page.columnWidth * 3
                        height: 40

                        Rectangle {
                            width: parent.width
                            height: 1
                            color: Theme.colors.outlineVariant
                        }
                        Row {
                            Cell { text: modelData.distance }
                            Cell { text: modelData.elapsed }
                            Cell { text: modelData.lap }
                        }
                    }
                }
            }

            ElevatedButton {
                objectName: "deleteButton"
                anchors.horizontalCenter: parent.horizontalCenter
                cornerRadius: 10
                text: page.texts.detail_btn_delete
                enabled: !detail.deleting
                onClicked: detail.deleteRecord()
            }
        }
    }
}
