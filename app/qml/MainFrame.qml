// SPDX-License-Identifier: GPL-3.0-or-later
// The main frame: app bar with the logo and the insights and settings buttons, the kind tab bar
// on the personal side, the body of the selected bottom item, the floating add button and the
// bottom navigation. The shared tab selection lives exactly as long as this frame.
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Layouts
import Mirlo

Page {
    id: frame

    required property MyHomePageState home
    required property T.StackView navigator

    TabSelection { id: tabs }

    background: Rectangle { color: Theme.colors.surface }

    header: ToolBar {
        Material.elevation: 0
        Material.foreground: Theme.colors.onSurface
        implicitHeight: bar.implicitHeight
        background: Rectangle { color: Theme.colors.surface }

        ColumnLayout {
            id: bar
            anchors.fill: parent
            spacing: 0

            Item {
                Layout.fillWidth: true
                implicitHeight: 64

                Image {
                    objectName: "appBarLogo"
                    anchors.centerIn: parent
                    height: 50
                    fillMode: Image.PreserveAspectFit
                    source: frame.home.logo
                }

                ToolButton {
                    objectName: "insightsButton"
                    anchors.right: settingsButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: "../static/icons/insights.svg"
                    icon.color: Theme.colors.onSurfaceVariant
                    ToolTip.text: TranslationProvider.translations.insights_title
                    ToolTip.visible: hovered
                    ToolTip.delay: 500
                    Accessible.name: TranslationProvider.translations.insights_title
                    onClicked: frame.navigator.push(Qt.resolvedUrl("InsightsPage.qml"))
                }

                ToolButton {
                    id: settingsButton
                    objectName: "settingsButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: "../static/icons/settings.svg"
                    Accessible.name: TranslationProvider.translations.settings_title
                    icon.color: Theme.colors.onSurfaceVariant
                    onClicked: frame.navigator.push(HomeSlots.settings,
                                                    { seeUser: value => frame.home.seeUser(value) })
                }
            }

            TabBar {
                id: kindTabs
                objectName: "kindTabBar"
                Layout.fillWidth: true
                visible: frame.home.bottomIndex === 0
                currentIndex: tabs.index
                onCurrentIndexChanged: tabs.index = currentIndex
                Material.accent: Theme.colors.primary
                background: Rectangle {
                    color: Theme.colors.surface
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Theme.colors.surfaceVariant
                    }
                }
                // Material 3 primary tabs: the indicator is as wide as the label, with a
                // rounded top.
                contentItem: ListView {
                    model: kindTabs.contentModel
                    currentIndex: kindTabs.currentIndex
                    orientation: ListView.Horizontal
                    interactive: false
                    highlightMoveDuration: 250
                    highlightResizeDuration: 0
                    highlight: Item {
                        z: 2
                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            width: kindTabs.currentItem ? kindTabs.currentItem.contentItem.implicitWidth : 0
                            height: 3
                            clip: true

                            Rectangle {
                                width: parent.width
                                height: 6
                                radius: 3
                                color: Theme.colors.primary
                            }
                        }
                    }
                }

                Repeater {
                    model: frame.home.kindTabLabels
                    TabButton {
                        required property string modelData
                        required property int index
                        objectName: "kindTab" + index
                        text: modelData
                        Accessible.name: modelData
                        implicitHeight: 48
                        font.capitalization: Font.MixedCase
                        font.weight: Font.Medium
                        Material.foreground: Theme.colors.onSurfaceVariant
                    }
                }
            }
        }
    }

    Loader {
        id: body
        objectName: "body"
        anchors.fill: parent
        sourceComponent: frame.home.bottomIndex === 0 ? personal : team
    }

    Component {
        id: personal
        Loader {
            objectName: "personalSlot"
            Component.onCompleted: setSource(HomeSlots.personal, { tabs: tabs })
        }
    }

    Component {
        id: team
        TeamHomePage { objectName: "teamPage" }
    }

    FloatingAddButton {
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        toolTip: TranslationProvider.translations.tooltip
        onClicked: frame.navigator.push(HomeSlots.entry, { callback: () => frame.home.render() })
    }

    footer: NavigationBar {
        currentIndex: frame.home.bottomIndex
        items: [
            { icon: "person", label: TranslationProvider.translations.bottom_1 },
            { icon: "group", label: TranslationProvider.translations.bottom_2 }
        ]
        onActivated: index => frame.home.selectBottom(index)
    }
}
