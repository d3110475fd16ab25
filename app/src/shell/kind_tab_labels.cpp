// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/kind_tab_labels.h"

#include <mirlo/translations/locale_settings.h>

namespace mirlo {

// Reads the labels afresh at each call, in tab order, so a list returned earlier keeps its old
// language.
QStringList currentKindTabLabels() {
  const Translations* texts = LocaleSettings::instance().currentTranslations();
  return {texts->type_race(), texts->type_practice(), texts->type_other()};
}

}  // namespace mirlo
