// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the Mirlo QML module (types, screens and images compiled into the library) known to a
// QML engine, and selects the Material style its screens are drawn in.
#pragma once

class QQmlEngine;

namespace mirlo {

void registerMirloModule(QQmlEngine* engine);

}  // namespace mirlo
