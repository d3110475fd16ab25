// The catalogue texts the shell's screens show, until the localisation module publishes them.
pragma Singleton
import QtQuick

QtObject {
    readonly property string bottom_1: "Personal"
    readonly property string bottom_2: "Team"
    readonly property string tooltip: "Add your record."
    readonly property string coming_1: "Release on September"
    readonly property string coming_2: "We're working hard to provide you good service."
    readonly property string btn_start: "Get Started!"
    readonly property string check_terms_1: "Accept our "
    readonly property string check_terms_2: "Terms of Service"
    readonly property string check_terms_3: "."
    readonly property string check_privacy_1: "Accept our "
    readonly property string check_privacy_2: "Privacy Policy"
    readonly property string check_privacy_3: "."
}
