// SPDX-License-Identifier: GPL-3.0-or-later
// The app bar of a page pushed over the home screen: a back arrow (or a close cross for a
// full-screen dialog) that closes the page, and the title.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirlo

ToolBar {
    id: bar

    property string title
    property bool closeControl: false
    // The page to close: the item on the navigation stack this bar belongs to.
    required property Item page

    Material.elevation: 0
    Material.foreground: Theme.colors.onSurface
    implicitHeight: 64
    background: Rectangle { color: Theme.colors.surface }

    ToolButton {
        objectName: "closePageButton"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        icon.source: bar.closeControl ? "../static/icons/close.svg" : "../static/icons/arrow_back.svg"
        icon.color: Theme.colors.onSurface
        Accessible.name: bar.closeControl ? TranslationProvider.translations.a11y_close
                                          : TranslationProvider.translations.a11y_back
        onClicked: bar.page.StackView.view.pop()
    }

    // Escape closes the page on top as its control does; not while the overlay blocks the
    // window. An open pop-up of the page takes Escape first and closes alone.
    Shortcut {
        sequence: StandardKey.Cancel
        enabled: bar.page.StackView.status === StackView.Active && !OverlayHost.blocking
        onActivated: bar.page.StackView.view.pop()
    }

    Label {
        anchors.left: parent.left
        anchors.leftMargin: 64
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        font.pixelSize: 22
        color: Theme.colors.onSurface
    }
}
