// SPDX-License-Identifier: GPL-3.0-or-later
// The licence page: the components the application ships, each with its licence; a tap shows the
// licence's full text.
import QtQuick
import QtQuick.Controls
import Mirlo

Page {
    id: page

    readonly property var texts: TranslationProvider.translations

    background: Rectangle { color: Theme.colors.background }
    header: PageAppBar {
        page: page
        title: page.texts.settings_license
    }

    LicensePageState { id: licenseState }

    ListView {
        objectName: "licenseList"
        anchors.fill: parent
        clip: true
        model: licenseState.licenses
        delegate: ItemDelegate {
            objectName: "license" + index
            width: ListView.view.width
            leftPadding: 16
            rightPadding: 16
            Accessible.name: modelData.name + ", " + modelData.license
            focusPolicy: Qt.StrongFocus
            contentItem: Column {
                spacing: 2
                Label {
                    text: modelData.name
                    font.pixelSize: 16
                    color: Theme.colors.onSurface
                }
                Label {
                    text: modelData.license
                    font.pixelSize: 14
                    color: Theme.colors.onSurfaceVariant
                }
            }
            onClicked: page.StackView.view.push(licenseText, { license: modelData })
        }
    }

    Component {
        id: licenseText
        Page {
            id: textPage
            property var license
            background: Rectangle { color: Theme.colors.background }
            header: PageAppBar {
                page: textPage
                title: textPage.license.name
            }
            ScrollView {
                anchors.fill: parent
                contentWidth: availableWidth
                TextArea {
                    objectName: "licenseText"
                    readOnly: true
                    Accessible.name: textPage.license.name
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    text: textPage.license.text
                    font.family: "monospace"
                    font.pixelSize: 13
                    color: Theme.colors.onSurface
                    leftPadding: 16
                    rightPadding: 16
                    background: null
                }
            }
        }
    }
}
