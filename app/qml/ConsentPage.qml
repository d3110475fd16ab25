// SPDX-License-Identifier: GPL-3.0-or-later
// The one-time consent page: the logo, a ticked box for the terms of service and one for the
// privacy policy, each beside a sentence with a link, and the start button, usable only when
// both boxes are ticked. The page stores nothing: it hands the decision to its callback.
import QtQuick
import QtQuick.Controls
import Mirlo

Page {
    id: page

    // The home controller's setIsConsent.
    property var setIsConsent

    background: Rectangle { color: Theme.colors.background }

    ConsentPageState {
        id: consent
        objectName: "consentState"
        darkBrightness: Theme.dark
        onAccepted: page.setIsConsent()
    }

    Column {
        anchors.centerIn: parent

        Image {
            objectName: "consentLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 100
            fillMode: Image.PreserveAspectFit
            source: consent.logo
        }

        Item { width: 1; height: 15 }

        Column {
            ConsentRow {
                objectName: "termsRow"
                checked: consent.termsAccepted
                before: TranslationProvider.translations.check_terms_1
                link: TranslationProvider.translations.check_terms_2
                after: TranslationProvider.translations.check_terms_3
                address: ExternalLinks.termsDocument
                textColor: consent.textColor
                linkColor: consent.linkColor
                onToggled: consent.toggleTerms()
            }

            Item { width: 1; height: 10 }

            ConsentRow {
                objectName: "privacyRow"
                checked: consent.privacyAccepted
                before: TranslationProvider.translations.check_privacy_1
                link: TranslationProvider.translations.check_privacy_2
                after: TranslationProvider.translations.check_privacy_3
                address: ExternalLinks.privacyPolicy
                textColor: consent.textColor
                linkColor: consent.linkColor
                onToggled: consent.togglePrivacy()
            }

            Item { width: 1; height: 10 }
        }

        ElevatedButton {
            objectName: "startButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: TranslationProvider.translations.btn_start
            enabled: consent.canStart
            onClicked: consent.start()
        }
    }
}
