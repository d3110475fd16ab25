// SPDX-License-Identifier: GPL-3.0-or-later
// The sign-in page: the logo and the four provider buttons, Google, Microsoft, LINE and Kakao,
// in one column centred in the window. A tap runs that provider's sign-in and then tells the
// home controller whether somebody is signed in now. The buttons keep their colours in dark
// mode; only the logo follows the brightness.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl
import Mirlo

Page {
    id: page

    // The home controller's seeUser: a function taking one bool.
    property var seeUser

    readonly property var texts: TranslationProvider.translations

    background: Rectangle { color: Theme.colors.background }

    SignInPageState {
        id: signInState
        objectName: "signInState"
        seeUser: page.seeUser
    }

    Column {
        anchors.centerIn: parent

        Image {
            objectName: "signInLogo"
            anchors.horizontalCenter: parent.horizontalCenter
            height: 100
            fillMode: Image.PreserveAspectFit
            source: Theme.logo
        }

        Item { width: 1; height: 10 }

        ProviderButton {
            objectName: "googleButton"
            anchors.horizontalCenter: parent.horizontalCenter
            provider: Session.Google
            text: page.texts.auth_google
            faceColor: "#FFFFFF"
            labelColor: "#000000"
            iconSource: "../static/source/signin_google.svg"
            iconSize: 30
        }
        ProviderButton {
            objectName: "microsoftButton"
            anchors.horizontalCenter: parent.horizontalCenter
            provider: Session.Microsoft
            text: page.texts.auth_microsoft
            faceColor: "#4B0082"
            labelColor: "#FFFFFF"
            iconSource: "../static/source/microsoft.svg"
            iconSize: 25
        }
        ProviderButton {
            objectName: "lineButton"
            anchors.horizontalCenter: parent.horizontalCenter
            provider: Session.Line
            text: page.texts.auth_line
            faceColor: "#06C755"
            labelColor: "#FFFFFF"
            iconSource: "../static/source/line.png"
            iconSize: 30
        }
        ProviderButton {
            objectName: "kakaoButton"
            anchors.horizontalCenter: parent.horizontalCenter
            provider: Session.Kakao
            text: page.texts.auth_kakao
            faceColor: "#FFDE00"
            labelColor: "#000000"
            iconSource: "../static/source/kakao.png"
            iconSize: 25
        }
    }

    // One provider's face in its tappable area: a 250 by 30 box with an outer margin of 4,
    // corners of radius 2 and a light drop shadow; the icon in a 30 by 30 slot, then the label
    // centred in a 220 wide slot. Taps show the toolkit's ripple; the key board reaches it too.
    component ProviderButton: AbstractButton {
        id: button

        property int provider
        property color faceColor
        property color labelColor
        property url iconSource
        // The icon fills its slot (30) or sits centred in it (25).
        property int iconSize

        readonly property int margin: 4
        readonly property int faceWidth: 250
        readonly property int faceHeight: 30

        implicitWidth: faceWidth + 2 * margin
        implicitHeight: faceHeight + 2 * margin
        padding: 0
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        onClicked: signInState.signIn(provider)

        background: Item {
            // Black at 26 %, 2 right and 2 down, blurred by 2 and spread by 0.5: three nested
            // boxes whose overlap fades out over the blur, so no graphics effect is needed.
            Repeater {
                model: [{ grow: -1, alpha: 0.108 }, { grow: 0.5, alpha: 0.117 }, { grow: 2, alpha: 0.06 }]
                Rectangle {
                    x: button.margin + 2 - modelData.grow
                    y: button.margin + 2 - modelData.grow
                    width: button.faceWidth + 2 * modelData.grow
                    height: button.faceHeight + 2 * modelData.grow
                    radius: Math.max(0, 2 + modelData.grow)
                    color: Qt.rgba(0, 0, 0, modelData.alpha)
                }
            }
            Rectangle {
                objectName: "face"
                x: button.margin
                y: button.margin
                width: button.faceWidth
                height: button.faceHeight
                radius: 2
                color: button.faceColor
            }
            Ripple {
                x: button.margin
                y: button.margin
                width: button.faceWidth
                height: button.faceHeight
                clipRadius: 2
                anchor: button
                pressed: button.pressed
                active: button.down || button.visualFocus || button.hovered
                color: Qt.rgba(button.labelColor.r, button.labelColor.g, button.labelColor.b, 0.12)
            }
        }

        contentItem: Item {
            Row {
                x: button.margin
                y: button.margin

                Item {
                    width: 30
                    height: 30
                    Image {
                        objectName: "icon"
                        anchors.centerIn: parent
                        width: button.iconSize
                        height: button.iconSize
                        sourceSize: Qt.size(button.iconSize * Screen.devicePixelRatio,
                                            button.iconSize * Screen.devicePixelRatio)
                        source: button.iconSource
                    }
                }

                Text {
                    objectName: "label"
                    width: 220
                    height: 30
                    text: button.text
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: button.labelColor
                }
            }
        }
    }
}
