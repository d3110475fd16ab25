// SPDX-License-Identifier: GPL-3.0-or-later
// The settings page, pushed as a full-screen dialog: log out, the terms of service, the privacy
// policy, the licences, the inquiry form and the donation page, one line each with its icon.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirlo

Page {
    id: page

    // The home controller's seeUser: a function taking one bool.
    property var seeUser

    readonly property var texts: TranslationProvider.translations

    background: Rectangle { color: Theme.colors.background }
    header: PageAppBar {
        page: page
        closeControl: true
        title: page.texts.settings_title
    }

    SettingPageState {
        id: settingState
        objectName: "settingState"
        seeUser: page.seeUser
        onLicensesRequested: page.StackView.view.push(Qt.resolvedUrl("LicensePage.qml"))
        // Back to the main frame, also when the licence page was opened meanwhile.
        onCloseRequested: {
            const view = page.StackView.view
            if (view && page.StackView.index > 0) view.pop(view.get(page.StackView.index - 1))
        }
    }

    ListView {
        objectName: "settingEntries"
        anchors.fill: parent
        clip: true
        model: settingState.entries
        delegate: ItemDelegate {
            objectName: "settingEntry" + index
            width: ListView.view.width
            height: 56
            leftPadding: 16
            rightPadding: 24
            spacing: 32
            text: modelData.titleKey ? page.texts[modelData.titleKey] : modelData.title
            Accessible.name: text
            focusPolicy: Qt.StrongFocus
            icon.source: "../static/icons/" + modelData.glyph + ".svg"
            icon.width: 24
            icon.height: 24
            icon.color: Theme.colors.onSurfaceVariant
            font.pixelSize: 16
            Material.foreground: Theme.colors.onSurface
            onClicked: settingState.activate(modelData.entry)
        }
    }
}
