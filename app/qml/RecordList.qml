// SPDX-License-Identifier: GPL-3.0-or-later
// One tab of the personal page: the swims of one kind as cards, newest first; only the cards
// in view exist. Pulling it down asks for a reload.
import QtQuick
import QtQuick.Controls
import Mirlo

Item {
    id: tab

    required property RecordListModel records

    signal refresh()
    signal opened(int row)

    ListView {
        id: list
        objectName: tab.objectName + "View"
        anchors.fill: parent
        topMargin: 8
        bottomMargin: 88  // the add button floats over the last card otherwise
        spacing: 8
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        model: tab.records
        ScrollBar.vertical: ScrollBar {}

        delegate: RecordCard {
            objectName: "recordCard" + index
            x: 8
            width: ListView.view.width - 16
            onClicked: tab.opened(index)
            // Tab goes on card by card: the list follows, making the next card as it comes.
            onActiveFocusChanged: if (activeFocus) list.positionViewAtIndex(index, ListView.Contain)
        }
    }

    PullToRefresh {
        objectName: tab.objectName + "Pull"
        anchors.left: parent.left
        anchors.right: parent.right
        flickable: list
        onRefresh: tab.refresh()
    }
}
