// SPDX-License-Identifier: GPL-3.0-or-later
// The home controller: shows the consent page, the sign-in page or the main frame, as its
// state decides. The slot pages get exactly one callback each and nothing else.
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Mirlo

Item {
    id: page

    required property T.StackView navigator

    MyHomePageState {
        id: homeState
        objectName: "homeState"
        darkBrightness: Theme.dark
    }

    // The controller's screen takes its texts from the provider: a new language renders it again.
    Connections {
        target: TranslationProvider
        function onTranslationsChanged() { homeState.render() }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: homeState.content === MyHomePageState.ConsentPage ? consentSlot
                       : homeState.content === MyHomePageState.SignInPage ? signInSlot
                       : mainFrame
    }

    Component {
        id: consentSlot
        ConsentPage {
            objectName: "consentPage"
            setIsConsent: () => homeState.setIsConsent()
        }
    }

    Component {
        id: signInSlot
        Loader {
            objectName: "signInSlot"
            // The controller's own method: a flow that ends after this slot is gone still answers.
            Component.onCompleted: setSource(HomeSlots.signIn, { seeUser: homeState.seeUser })
        }
    }

    // Loaded by its address, so that the main frame's types and imports are read when it is
    // shown first, not before the first frame of the consent or sign-in page.
    Component {
        id: mainFrame
        Loader {
            Component.onCompleted: setSource(Qt.resolvedUrl("MainFrame.qml"),
                                             { objectName: "mainFrame", home: homeState,
                                               navigator: page.navigator })
        }
    }
}
