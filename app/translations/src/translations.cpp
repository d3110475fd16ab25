// SPDX-License-Identifier: GPL-3.0-or-later
#include <mirlo/translations/strings.g.h>

#include <QtQml/QJSEngine>

namespace mirlo {

Translations::Translations(AppLocale locale, const CatalogueTexts& texts, QObject* parent)
    : QObject(parent), locale_(locale), texts_(texts) {
  // QML may receive a catalogue from a method call; without this it would take a catalogue
  // that has no parent into its own keeping and could delete it while C++ still holds it.
  QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

QString Translations::localeName() const {
  return locale_.languageCode().toString();
}

QString Translations::text(std::size_t index) const {
  const QStringView text = texts_.texts[index];
  // Refers to the static literal instead of copying it: reading a text allocates nothing.
  return QString::fromRawData(text.data(), text.size());
}

QString Translations::top_greeting(const QString& name) const {
  QString greeting;
  greeting.reserve(texts_.greetingPrefix.size() + name.size() + texts_.greetingSuffix.size());
  return greeting.append(texts_.greetingPrefix).append(name).append(texts_.greetingSuffix);
}

std::optional<CatalogueEntry> Translations::lookup(QStringView key) const {
  if (key == u"top_greeting")
    return CatalogueEntry{Greeting{[this](const QString& name) { return top_greeting(name); }}};
  for (std::size_t index = 0; index < textKeys.size(); ++index) {
    if (textKeys[index] == key)
      return CatalogueEntry{text(index)};
  }
  return std::nullopt;
}

QJSValue Translations::get(const QString& key) const {
  const std::optional<CatalogueEntry> entry = lookup(key);
  if (!entry)
    return QJSValue(QJSValue::UndefinedValue);
  if (const QString* text = std::get_if<QString>(&*entry))
    return QJSValue(*text);
  // The greeting is handed to script as this catalogue's own top_greeting method, which stays
  // bound to the catalogue when called on its own. Only reachable from script, so an engine
  // exists whenever a caller can use the answer.
  QJSEngine* engine = qjsEngine(this);
  if (!engine)
    return QJSValue(QJSValue::UndefinedValue);
  const QJSValue self = engine->newQObject(const_cast<Translations*>(this));
  return self.property(QStringLiteral("top_greeting"));
}

}  // namespace mirlo
