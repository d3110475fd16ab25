// SPDX-License-Identifier: GPL-3.0-or-later
// An outlined Material icon from the bundled set, drawn in one colour at any size.
import QtQuick
import QtQuick.Controls.impl

IconImage {
    property string glyph
    property int size: 24

    width: size
    height: size
    sourceSize.width: size
    sourceSize.height: size
    source: glyph ? "../static/icons/" + glyph + ".svg" : ""
}
