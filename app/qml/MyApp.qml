// SPDX-License-Identifier: GPL-3.0-or-later
// The root of the application: title, Material look in the colours of the current scheme
// (light or dark, following the system), the navigation stack with the home controller at its
// bottom, and the progress-and-toast overlay over every page.
import QtQuick
import QtQuick.Window
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirlo

Item {
    id: app

    readonly property string title: "MIRLO"

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.colors.primary
    Material.accent: Theme.colors.primary
    Material.background: Theme.colors.background
    Material.foreground: Theme.colors.onBackground

    // The view is the window: it takes the application's title once the root is in it.
    readonly property var hostWindow: Window.window
    onHostWindowChanged: if (hostWindow) hostWindow.title = title

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.background
    }

    EnterActivation { window: app.hostWindow }

    StackView {
        id: stack
        objectName: "navigator"
        anchors.fill: parent
        // The page on top takes the keys.
        focus: true
        initialItem: home
    }

    Component {
        id: home
        MyHomePage { navigator: stack }
    }

    ToastOverlay {
        anchors.fill: parent
        z: 1000
    }
}
