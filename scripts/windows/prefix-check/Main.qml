// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

Window {
  width: 320
  height: 120
  visible: true
  title: "prefix check"
  Text { anchors.centerIn: parent; text: "Qt for Windows" }
}
