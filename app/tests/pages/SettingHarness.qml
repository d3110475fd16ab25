// SPDX-License-Identifier: GPL-3.0-or-later
// The real settings page pushed over a stand-in main frame, as the home controller pushes it,
// with its seeUser calls recorded.
import QtQuick
import QtQuick.Controls
import Mirlo

StackView {
    id: stack

    required property QtObject recorder

    objectName: "stack"
    width: 800
    height: 600
    initialItem: Item { objectName: "mainFrame" }

    Component.onCompleted: push(Qt.resolvedUrl("qrc:/qt/qml/Mirlo/qml/SettingPage.qml"),
                                { seeUser: value => stack.recorder.record(value) }, StackView.Immediate)
}
