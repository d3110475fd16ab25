// SPDX-License-Identifier: GPL-3.0-or-later
// The team page: announces that team features are coming. No controls, no work.
import QtQuick
import QtQuick.Controls
import Mirlo

Item {
    Column {
        anchors.centerIn: parent
        spacing: 0

        MaterialIcon {
            objectName: "teamIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: "pool"
            size: 84
            color: Theme.colors.onSurface
        }

        Label {
            objectName: "coming1"
            anchors.horizontalCenter: parent.horizontalCenter
            text: TranslationProvider.translations.coming_1
            font.pixelSize: 24
            color: Theme.colors.onSurface
        }

        Label {
            objectName: "coming2"
            anchors.horizontalCenter: parent.horizontalCenter
            text: TranslationProvider.translations.coming_2
            color: Theme.colors.onSurface
        }
    }
}
