// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the settings slot in tests: logging out hands false and closes the page.
import QtQuick
import QtQuick.Controls

Page {
    id: page
    property var seeUser

    Button {
        objectName: "logOut"
        anchors.centerIn: parent
        text: "log out"
        onClicked: {
            page.seeUser(false)
            page.StackView.view.pop()
        }
    }
}
