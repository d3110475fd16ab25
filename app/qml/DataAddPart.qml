// SPDX-License-Identifier: GPL-3.0-or-later
// The entry form, pushed as a page by the floating add button: stroke, kind, distance and day
// of a swim, the elapsed time at every 50 m, the add button, and the import of a swim from a
// watch's file, which fills the form. The state decides; this page lays out, binds and reports
// which lap fields exist.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import QtQuick.Layouts
import Mirlo

Page {
    id: page
    objectName: "dataAddPart"

    // The home controller's re-render: a function without arguments.
    property var callback

    readonly property var texts: TranslationProvider.translations

    background: Rectangle { color: Theme.colors.background }
    header: PageAppBar {
        page: page
        title: page.texts.detail_title
    }

    DataAddPartState {
        id: form
        objectName: "dataAddPartState"
        callback: page.callback
        onCloseRequested: if (page.StackView.view) page.StackView.view.pop()
    }

    Connections {
        target: TranslationProvider
        function onTranslationsChanged() { form.retranslate() }
    }

    component SectionTitle: Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        font.pixelSize: 20
        color: Theme.colors.onSurface
    }

    // A label above a control 180 wide.
    component Labelled: Column {
        property alias label: labelText.text
        default property alias control: holder.data
        spacing: 4
        Label {
            id: labelText
            color: Theme.colors.onSurfaceVariant
        }
        Item {
            id: holder
            width: 180
            height: 48
        }
    }

    // A drop-down named by the label of the Labelled it sits in.
    component Choice: ComboBox {
        id: choice
        required property string chosen
        Accessible.name: parent.parent.label
        signal chose(string value)
        anchors.fill: parent
        textRole: "text"
        valueRole: "value"
        onActivated: chose(currentValue)
        // Set, not bound: a binding would not see the model arrive.
        onChosenChanged: currentIndex = indexOfValue(chosen)
        Component.onCompleted: currentIndex = indexOfValue(chosen)
    }

    // What an import left to the swimmer.
    component ImportNote: Label {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(page.width - 32, 560)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.colors.tertiary
    }

    component LapField: TextField {
        id: field
        required property int lap
        required property int part
        readonly property int mark: field.lap * 3 + field.part
        readonly property bool marked: form.invalidFields[mark]
        objectName: "lapField" + lap + "_" + part
        Accessible.name: (lap + 1) * 50 + "m " + [page.texts.a11y_minutes, page.texts.a11y_seconds,
                                                  page.texts.a11y_hundredths][part]
        width: 40
        height: 25
        padding: 0
        topPadding: 0
        bottomPadding: 2
        font.pixelSize: 14
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignBottom
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        // Minutes have no limit; seconds and hundredths two digits.
        maximumLength: part === DataAddPartState.Minutes ? 32767 : 2
        color: Theme.colors.onSurface
        background: Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: field.activeFocus || field.marked ? 2 : 1
            color: field.marked ? Theme.colors.error
                 : field.activeFocus ? Theme.colors.primary : Theme.colors.onSurfaceVariant
        }
        onTextEdited: form.setLapText(lap, part, text)
        // An import filled the grid.
        Connections {
            target: form
            function onLapGridFilled() { field.text = form.lapText(field.lap, field.part) }
        }
        // A field made again shows what the grid holds for it.
        Component.onCompleted: {
            text = form.lapText(lap, part)
            form.fieldShown(lap, part)
        }
        Component.onDestruction: form.fieldGone(lap, part)

        Label {
            objectName: field.objectName + "_message"
            anchors.top: parent.bottom
            anchors.topMargin: 2
            anchors.horizontalCenter: parent.horizontalCenter
            // No wider than the field and its separator, so that neighbours' messages stay apart.
            width: 46
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 8
            color: Theme.colors.error
            text: form.fieldMessages[field.mark]
            visible: field.marked && text.length > 0
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        SectionTitle { text: page.texts.detail_mtitle_1 }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            Labelled {
                label: page.texts.detail_label_1
                Choice {
                    objectName: "styleChoice"
                    model: form.styleItems
                    chosen: form.style
                    onChose: value => form.style = value
                }
            }
            Labelled {
                label: page.texts.detail_label_2
                Choice {
                    objectName: "typeChoice"
                    model: form.typeItems
                    chosen: form.type
                    onChose: value => form.type = value
                }
            }
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 10
            Labelled {
                label: page.texts.detail_label_3
                Choice {
                    objectName: "distanceChoice"
                    model: form.distanceItems
                    chosen: form.distance
                    onChose: value => form.distance = value
                }
            }
            Labelled {
                label: page.texts.detail_label_4
                Button {
                    objectName: "dateButton"
                    anchors.fill: parent
                    flat: true
                    text: form.dateText
                    Accessible.name: page.texts.detail_label_4 + " " + form.dateText
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.colors.primary
                    onClicked: dateSheet.open()
                }
            }
        }

        ImportNote {
            objectName: "strokeNote"
            visible: form.strokeLeft
            text: page.texts.fit_note_stroke
        }
        ImportNote {
            objectName: "distanceNote"
            visible: form.distanceLeft
            text: page.texts.fit_note_distance + " (" + form.importedMetres + " m)"
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 10
            Layout.rightMargin: 10
            implicitHeight: 1
            color: Theme.colors.outlineVariant
        }

        SectionTitle { text: page.texts.detail_mtitle_2 }

        GridView {
            id: laps
            objectName: "lapGrid"
            // As wide as a phone held across at most, so that the fields stay near their labels.
            Layout.preferredWidth: Math.min(page.width, 560)
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            clip: true
            // Two columns of cells four times as wide as high, 5 apart.
            cellWidth: width / 2
            cellHeight: (cellWidth - 5) / 4 + 5
            model: form.lapCount
            ScrollBar.vertical: ScrollBar {
                // Always there while the grid is taller than its place (not while it is laid out).
                policy: laps.height > 0 && Math.ceil(laps.count / 2) * laps.cellHeight > laps.height
                        ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

            delegate: Item {
                required property int index
                objectName: "lapCell" + index
                width: laps.cellWidth - 5
                height: laps.cellHeight - 5

                Column {
                    anchors.centerIn: parent
                    spacing: 2
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: (index + 1) * 50 + "m"
                        font.pixelSize: 10
                        color: Theme.colors.onSurfaceVariant
                    }
                    Row {
                        anchors.horizontalCenter: parent.horizontalCenter
                        LapField { lap: index; part: DataAddPartState.Minutes }
                        Label { text: " : "; height: 25; verticalAlignment: Text.AlignBottom; color: Theme.colors.onSurface }
                        LapField { lap: index; part: DataAddPartState.Seconds }
                        Label { text: " : "; height: 25; verticalAlignment: Text.AlignBottom; color: Theme.colors.onSurface }
                        LapField { lap: index; part: DataAddPartState.Hundredths }
                    }
                }
            }
        }

        // The add button in the middle, the import beside it.
        Item {
            Layout.fillWidth: true
            implicitHeight: addButton.implicitHeight

            Button {
                id: addButton
                objectName: "addRecordButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: page.texts.detail_btn_add
                Accessible.name: text
                flat: true
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.colors.primary
                background: Rectangle {
                    implicitWidth: 64
                    implicitHeight: 40
                    radius: height / 2
                    color: parent.down || parent.visualFocus ? Qt.alpha(Theme.colors.primary, 0.12)
                         : parent.hovered ? Qt.alpha(Theme.colors.primary, 0.08) : "transparent"
                    border.width: 1
                    border.color: Theme.colors.outline
                }
                onClicked: form.submit()
            }

            Button {
                objectName: "importButton"
                anchors.left: addButton.right
                anchors.leftMargin: 16
                anchors.verticalCenter: addButton.verticalCenter
                text: page.texts.fit_import_button
                Accessible.name: text
                flat: true
                font.capitalization: Font.MixedCase
                icon.source: "../static/icons/upload_file.svg"
                Material.foreground: Theme.colors.primary
                onClicked: importDialog.open()
            }
        }

        Item { implicitHeight: 50 - parent.spacing }
    }

    FileDialog {
        id: importDialog
        objectName: "importDialog"
        fileMode: FileDialog.OpenFile
        nameFilters: ["FIT (*.fit *.FIT)"]
        currentFolder: form.importFolder
        onAccepted: page.StackView.view.push(Qt.resolvedUrl("FitImportPage.qml"),
                                             { form: form, file: selectedFile })
    }

    // The date picker: wheels of day, month and year in a sheet from the bottom, 300 high.
    // Every turn stores the day at once; tapping outside closes it.
    Drawer {
        id: dateSheet
        objectName: "dateSheet"
        edge: Qt.BottomEdge
        width: page.Window.window ? page.Window.window.width : page.width
        height: 300
        parent: Overlay.overlay
        interactive: opened
        // Open, it takes the keys: Tab moves between the wheels, the arrows turn them, Escape
        // closes it.
        focus: true
        background: Rectangle { color: Theme.colors.surface }

        // Set while the wheels follow the state, so that they do not report it back.
        property bool following: false

        // Brings the wheels to the state's day, straight there without turning through every
        // entry on the way. A wheel the user is turning is left under the pointer: it is brought
        // when it comes to rest, if it rests on a day that cannot be picked (31 February, a
        // month of 2101).
        function follow() {
            following = true
            for (const [wheel, index] of [[dayWheel, form.day - 1], [monthWheel, form.month - 1],
                                          [yearWheel, form.year - form.firstYear]]) {
                if (!wheel.moving && wheel.currentIndex !== index) {
                    wheel.currentIndex = index
                    wheel.positionViewAtIndex(index, Tumbler.Center)
                }
            }
            following = false
        }

        function picked() {
            if (!visible || following)
                return
            form.pickDate(yearWheel.currentIndex + form.firstYear, monthWheel.currentIndex + 1,
                          dayWheel.currentIndex + 1)
            follow()
        }

        onAboutToShow: follow()

        // A wheel of count entries; textOf gives the text of an entry.
        component Wheel: Tumbler {
            id: wheel
            required property var textOf
            activeFocusOnTab: true
            // Its entry is read as the description (Qt 6.4 keeps a wheel's role its own).
            Accessible.description: textOf(currentIndex)
            Layout.fillHeight: true
            // Where the keys go: a frame round the wheel.
            background: Rectangle {
                color: "transparent"
                radius: 8
                border.width: wheel.visualFocus ? 2 : 0
                border.color: Theme.colors.primary
            }
            visibleItemCount: 5
            onCurrentIndexChanged: dateSheet.picked()
            onMovingChanged: if (!moving) dateSheet.follow()
            WheelNotches {
                id: notches
                target: wheel
            }
            // Above the view: the view of a wheel that stops at its ends is a list, which would
            // take the mouse wheel first and scroll by pixels instead of a row per notch.
            Item {
                anchors.fill: parent
                z: 1
                WheelHandler {
                    onWheel: event => notches.rotate(event.angleDelta.y)
                }
            }
            // Spelled out: 6.4 does not wrap a delegate of an inline component by itself.
            delegate: Component {
                Label {
                    required property int index
                    text: wheel.textOf(index)
                    font.pixelSize: 20
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.colors.onSurface
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2)
                }
            }
        }

        RowLayout {
            anchors.centerIn: parent
            height: parent.height - 40
            spacing: 24
            Wheel {
                id: dayWheel
                objectName: "dayWheel"
                Accessible.name: page.texts.a11y_day
                Layout.preferredWidth: 80
                model: 31
                textOf: index => index + 1
            }
            Wheel {
                id: monthWheel
                objectName: "monthWheel"
                Accessible.name: page.texts.a11y_month
                Layout.preferredWidth: 160
                model: 12
                textOf: index => form.monthNames[index]
            }
            Wheel {
                id: yearWheel
                objectName: "yearWheel"
                Accessible.name: page.texts.a11y_year
                Layout.preferredWidth: 100
                model: form.lastYear - form.firstYear + 1
                textOf: index => index + form.firstYear
                // Years have ends: past 2000 comes no 2101, and past 2101 no 2000.
                wrap: false
            }
        }
    }
}
