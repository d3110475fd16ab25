// SPDX-License-Identifier: GPL-3.0-or-later
// The labels of the kind tab bar (race, practice, other) in the current catalogue's language.
#pragma once

#include <QtCore/QStringList>

namespace mirlo {

QStringList currentKindTabLabels();

}  // namespace mirlo
