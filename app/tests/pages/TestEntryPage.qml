// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the entry slot in tests: calls its callback and closes itself.
import QtQuick
import QtQuick.Controls

Page {
    id: page
    property var callback

    Button {
        objectName: "entryDone"
        anchors.centerIn: parent
        text: "done"
        onClicked: {
            page.callback()
            page.StackView.view.pop()
        }
    }
}
