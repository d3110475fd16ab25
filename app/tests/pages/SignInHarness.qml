// SPDX-License-Identifier: GPL-3.0-or-later
// The real sign-in page, as the home controller shows it, with its seeUser calls recorded.
import QtQuick
import Mirlo

Item {
    id: harness

    required property QtObject recorder

    width: 800
    height: 600

    SignInPage {
        objectName: "signInPage"
        anchors.fill: parent
        seeUser: value => harness.recorder.record(value)
    }
}
