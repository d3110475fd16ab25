// SPDX-License-Identifier: GPL-3.0-or-later
// A Material Design 3 colour scheme, role by role, and the application's two schemes.
#pragma once

#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace mirlo {

// Carries the thirty colours of a scheme as a plain value that C++ and QML can copy and compare.
// Each colour is a public member and also a property of the same name, which lets QML read it and
// lets lerp reach it through the meta-object. A new role therefore needs a member, a property and
// a value at the matching place in both the light and the dark table. A default-made scheme holds
// invalid colours until its members are set.
class ColorScheme {
  Q_GADGET
  QML_VALUE_TYPE(colorScheme)
  Q_PROPERTY(QColor primary MEMBER primary)
  Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
  Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer)
  Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer)
  Q_PROPERTY(QColor secondary MEMBER secondary)
  Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
  Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer)
  Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer)
  Q_PROPERTY(QColor tertiary MEMBER tertiary)
  Q_PROPERTY(QColor onTertiary MEMBER onTertiary)
  Q_PROPERTY(QColor tertiaryContainer MEMBER tertiaryContainer)
  Q_PROPERTY(QColor onTertiaryContainer MEMBER onTertiaryContainer)
  Q_PROPERTY(QColor error MEMBER error)
  Q_PROPERTY(QColor onError MEMBER onError)
  Q_PROPERTY(QColor errorContainer MEMBER errorContainer)
  Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer)
  Q_PROPERTY(QColor background MEMBER background)
  Q_PROPERTY(QColor onBackground MEMBER onBackground)
  Q_PROPERTY(QColor surface MEMBER surface)
  Q_PROPERTY(QColor onSurface MEMBER onSurface)
  Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant)
  Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant)
  Q_PROPERTY(QColor outline MEMBER outline)
  Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant)
  Q_PROPERTY(QColor shadow MEMBER shadow)
  Q_PROPERTY(QColor scrim MEMBER scrim)
  Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface)
  Q_PROPERTY(QColor onInverseSurface MEMBER onInverseSurface)
  Q_PROPERTY(QColor inversePrimary MEMBER inversePrimary)
  Q_PROPERTY(QColor surfaceTint MEMBER surfaceTint)

public:
  // The reference stays valid until the program's static objects are destroyed, so callers need
  // not copy the scheme.
  static const ColorScheme& light();
  static const ColorScheme& dark();

  // Every role blended from `from` (t = 0) to `to` (t = 1).
  static ColorScheme lerp(const ColorScheme& from, const ColorScheme& to, qreal t);

  // Compares member by member. QColor equality also looks at the colour model, so an HSV colour
  // differs from an RGB one that looks the same.
  bool operator==(const ColorScheme&) const = default;

  // Declaration order is part of the contract: the tables in light() and dark() fill these members
  // by position. In each group of four, the second colour is for content drawn on the first, and
  // the fourth for content on the third.
  QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
  QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  QColor error, onError, errorContainer, onErrorContainer;
  // Both built-in schemes give background and surface the same colour, and likewise their two
  // content colours.
  QColor background, onBackground, surface, onSurface;
  QColor surfaceVariant, onSurfaceVariant, outline, outlineVariant;
  // These six close the tables. In both built-in schemes surfaceTint equals primary.
  QColor shadow, scrim, inverseSurface, onInverseSurface, inversePrimary, surfaceTint;
};

}  // namespace mirlo
