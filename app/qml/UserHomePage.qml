// SPDX-License-Identifier: GPL-3.0-or-later
// The personal page: the signed-in user's swims in the three tabs of the home controller's kind
// tab bar (race, practice, other), a progress indicator until the first answer, and the error
// displays. Every list, and the error display of a failed load, can be pulled down to reload.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirlo

Page {
    id: page

    // The kind tab selection shared with the app bar's tab bar.
    property TabSelection tabs

    readonly property var texts: TranslationProvider.translations

    // The stack the home controller lies on: the detail page goes on top of it.
    function navigator() {
        for (let item = page; item; item = item.parent)
            if (item.StackView.view) return item.StackView.view
        return null
    }

    function open(records, row) {
        navigator().push(Qt.resolvedUrl("DetailPage.qml"), { recordData: records.recordData(row) })
    }

    background: Rectangle { color: Theme.colors.background }

    UserHomePageState {
        id: pageState
        objectName: "userHomePageState"
    }

    // The cards take their kind and stroke texts from the current catalogue.
    Connections {
        target: TranslationProvider
        function onTranslationsChanged() {
            pageState.race.refreshTexts()
            pageState.practice.refreshTexts()
            pageState.other.refreshTexts()
        }
    }

    // The keyboard's pull-to-refresh (F5, Ctrl+R), while this page is in view.
    Shortcut {
        sequence: StandardKey.Refresh
        enabled: page.visible
        onActivated: pageState.reload()
    }

    BusyIndicator {
        objectName: "recordsProgress"
        anchors.centerIn: parent
        width: 30
        height: 30
        padding: 0
        visible: pageState.display === UserHomePageState.Progress
        running: visible
    }

    Column {
        objectName: "tokenError"
        anchors.centerIn: parent
        spacing: 8
        visible: pageState.display === UserHomePageState.TokenError

        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: "error"
            color: Theme.colors.error
        }
        Label {
            text: pageState.connectionErrorText
            color: Theme.colors.onSurface
        }
    }

    Item {
        objectName: "recordsError"
        anchors.fill: parent
        visible: pageState.display === UserHomePageState.RecordsError

        Flickable {
            id: errorArea
            anchors.fill: parent
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragOverBounds
            contentHeight: height

            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 16
                spacing: 8

                MaterialIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: "error"
                    color: Theme.colors.error
                }
                ToolButton {
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon.source: "../static/icons/refresh.svg"
                    icon.color: Theme.colors.primary
                    Accessible.name: page.texts.a11y_reload
                    onClicked: pageState.reload()
                }
            }
        }

        PullToRefresh {
            anchors.left: parent.left
            anchors.right: parent.right
            flickable: errorArea
            onRefresh: pageState.reload()
        }
    }

    StackLayout {
        objectName: "kindLists"
        anchors.fill: parent
        visible: pageState.display === UserHomePageState.Lists
        currentIndex: page.tabs ? page.tabs.index : 0

        RecordList {
            objectName: "raceList"
            records: pageState.race
            onRefresh: pageState.reload()
            onOpened: row => page.open(records, row)
        }
        RecordList {
            objectName: "practiceList"
            records: pageState.practice
            onRefresh: pageState.reload()
            onOpened: row => page.open(records, row)
        }
        RecordList {
            objectName: "otherList"
            records: pageState.other
            onRefresh: pageState.reload()
            onOpened: row => page.open(records, row)
        }
    }
}
