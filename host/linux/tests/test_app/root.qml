import QtQuick

Rectangle {
    color: "seagreen"
}
