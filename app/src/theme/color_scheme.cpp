// SPDX-License-Identifier: GPL-3.0-or-later
#include "theme/color_scheme.h"

#include <QtCore/QMetaProperty>

namespace mirlo {
namespace {

// Defines the light and dark colour tables and blends between two schemes. Each table is built
// once, on first use, and handed out by reference. lerp walks the properties declared on the
// gadget, so it needs no list of roles of its own.
QColor argb(QRgb value) { return QColor::fromRgba(value); }

}  // namespace

const ColorScheme& ColorScheme::light() {
  // The values fill the members by position, in the order the header declares them. All are
  // QColor, so a swapped pair would still compile and give two roles the wrong colours.
  static const ColorScheme scheme{
      argb(0xFF3A5BA9), argb(0xFFFFFFFF), argb(0xFFDAE2FF), argb(0xFF001847),
      argb(0xFF585E71), argb(0xFFFFFFFF), argb(0xFFDCE2F9), argb(0xFF151B2C),
      argb(0xFF425AA9), argb(0xFFFFFFFF), argb(0xFFDCE1FF), argb(0xFF00164F),
      argb(0xFFBA1A1A), argb(0xFFFFFFFF), argb(0xFFFFDAD6), argb(0xFF410002),
      argb(0xFFFEFBFF), argb(0xFF1B1B1F), argb(0xFFFEFBFF), argb(0xFF1B1B1F),
      argb(0xFFE1E2EC), argb(0xFF45464F), argb(0xFF757780), argb(0xFFC5C6D0),
      argb(0xFF000000), argb(0xFF000000), argb(0xFF303034), argb(0xFFF2F0F4),
      argb(0xFFB2C5FF), argb(0xFF3A5BA9),
  };
  return scheme;
}

const ColorScheme& ColorScheme::dark() {
  // Same order as in light(). The two tables mirror each other in places: inversePrimary here is
  // the light scheme's primary, and the reverse.
  static const ColorScheme scheme{
      argb(0xFFB2C5FF), argb(0xFF002B73), argb(0xFF1E4390), argb(0xFFDAE2FF),
      argb(0xFFC0C6DD), argb(0xFF2A3042), argb(0xFF404659), argb(0xFFDCE2F9),
      argb(0xFFB6C4FF), argb(0xFF082978), argb(0xFF284190), argb(0xFFDCE1FF),
      argb(0xFFFFB4AB), argb(0xFF690005), argb(0xFF93000A), argb(0xFFFFDAD6),
      argb(0xFF1B1B1F), argb(0xFFE4E2E6), argb(0xFF1B1B1F), argb(0xFFE4E2E6),
      argb(0xFF45464F), argb(0xFFC5C6D0), argb(0xFF8F909A), argb(0xFF45464F),
      argb(0xFF000000), argb(0xFF000000), argb(0xFFE4E2E6), argb(0xFF1B1B1F),
      argb(0xFF3A5BA9), argb(0xFFB2C5FF),
  };
  return scheme;
}

ColorScheme ColorScheme::lerp(const ColorScheme& from, const ColorScheme& to, qreal t) {
  ColorScheme blended;
  const QMetaObject& meta = staticMetaObject;
  // Starting at propertyOffset() visits the properties this class declares itself. A colour member
  // without a Q_PROPERTY would be skipped and stay invalid in the result.
  for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
    const QMetaProperty role = meta.property(i);
    const QColor a = role.readOnGadget(&from).value<QColor>();
    const QColor b = role.readOnGadget(&to).value<QColor>();
    // Each channel moves linearly, alpha included. Halfway from light to dark, primary goes from
    // 0xFF3A5BA9 to 0xFFB2C5FF: red 58 to 178 gives 118, green 91 to 197 gives 144, blue 169 to
    // 255 gives 212, so about 0xFF7690D4.
    const QColor mixed = QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                                          a.greenF() + (b.greenF() - a.greenF()) * t,
                                          a.blueF() + (b.blueF() - a.blueF()) * t,
                                          a.alphaF() + (b.alphaF() - a.alphaF()) * t);
    role.writeOnGadget(&blended, mixed);
  }
  return blended;
}

}  // namespace mirlo
