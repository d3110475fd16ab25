// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the personal slot in tests: shows and moves the shared tab selection.
import QtQuick
import QtQuick.Controls
import Mirlo

Page {
    property TabSelection tabs
    objectName: "testPersonalPage"

    Label {
        objectName: "shownTab"
        anchors.centerIn: parent
        text: tabs ? tabs.index : -1
    }
}
