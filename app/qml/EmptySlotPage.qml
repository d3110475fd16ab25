// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in a home slot whose page is not part of this build: the logo, and a back control
// when the page was pushed. It takes every slot's callback and calls none.
import QtQuick
import QtQuick.Controls
import Mirlo

Page {
    id: page

    property var seeUser
    property var callback
    property TabSelection tabs

    background: Rectangle { color: Theme.colors.background }
    header: PageAppBar {
        page: page
        visible: page.StackView.index > 0
    }

    Image {
        anchors.centerIn: parent
        height: 100
        fillMode: Image.PreserveAspectFit
        source: Theme.logo
    }
}
