// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the sign-in slot in tests: two buttons that report the two answers.
import QtQuick
import QtQuick.Controls

Page {
    property var seeUser

    Column {
        anchors.centerIn: parent
        Button { objectName: "reportSignedIn"; text: "signed in"; onClicked: seeUser(true) }
        Button { objectName: "reportSignedOut"; text: "signed out"; onClicked: seeUser(false) }
    }
}
