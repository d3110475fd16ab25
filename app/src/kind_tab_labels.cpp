#include "kind_tab_labels.h"

namespace mirlo {

// Until the catalogue is part of the build the labels are the English texts of type_race,
// type_practice and type_other.
QStringList currentKindTabLabels() {
  return {QStringLiteral("Race"), QStringLiteral("Practice"), QStringLiteral("Other")};
}

}  // namespace mirlo
