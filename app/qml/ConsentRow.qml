// SPDX-License-Identifier: GPL-3.0-or-later
// One consent row: a check box and a sentence of three pieces, the middle one a link that
// opens its document and leaves the box alone.
import QtQuick
import QtQuick.Controls
import Mirlo

Row {
    id: row

    property bool checked
    property string before
    property string link
    property string after
    property url address
    property color textColor
    property color linkColor

    signal toggled()

    CheckBox {
        objectName: "box"
        anchors.verticalCenter: parent.verticalCenter
        // The row owns the flag: a tap only asks for it to be flipped.
        checkable: false
        checked: row.checked
        Accessible.name: row.before + row.link + row.after
        onClicked: row.toggled()
    }

    Label {
        objectName: "before"
        anchors.verticalCenter: parent.verticalCenter
        text: row.before
        color: row.textColor
    }

    Label {
        objectName: "link"
        anchors.verticalCenter: parent.verticalCenter
        text: row.link
        color: row.linkColor
        activeFocusOnTab: true
        font.underline: activeFocus
        Accessible.role: Accessible.Link
        Accessible.name: row.link
        Accessible.onPressAction: ExternalLinks.openhUrl(row.address)
        Keys.onReturnPressed: ExternalLinks.openhUrl(row.address)
        Keys.onSpacePressed: ExternalLinks.openhUrl(row.address)

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: ExternalLinks.openhUrl(row.address)
        }
    }

    Label {
        objectName: "after"
        anchors.verticalCenter: parent.verticalCenter
        text: row.after
        color: row.textColor
    }
}
