// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/response_text.h"

#include <QtCore/QList>
#include <QtCore/QStringDecoder>

#include <optional>

namespace mirlo {
namespace {

// Decodes a body in two steps: parse splits the Content-Type into a type and an optional charset,
// and responseText picks the decoder from them, with Latin-1 as the fallback.
struct MediaType {
  QByteArray type;                  // lower case, without parameters
  std::optional<QByteArray> charset;  // as named, quotes removed
};

MediaType parse(const QByteArray& contentType) {
  const QList<QByteArray> parts = contentType.split(';');
  MediaType media{parts.first().trimmed().toLower(), std::nullopt};
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QByteArray parameter = parts[i].trimmed();
    const qsizetype equals = parameter.indexOf('=');
    if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset") continue;
    QByteArray value = parameter.mid(equals + 1).trimmed();
    // Quotes are removed only as a pair; the size check keeps a lone quote mark from counting as
    // both ends.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
    // A repeated charset overwrites the earlier one, so the last counts.
    media.charset = value;
  }
  return media;
}

bool isJson(const QByteArray& type) { return type == "application/json" || type.endsWith("+json"); }

}  // namespace

QString responseText(const QByteArray& contentType, const QByteArray& body) {
  const MediaType media = parse(contentType);
  if (media.charset) {
    QStringDecoder decoder(media.charset->constData());
    // An unknown name falls through to Latin-1 even for JSON, because the type is looked at only
    // when no charset was given.
    if (decoder.isValid()) return decoder.decode(body);
  } else if (isJson(media.type)) {
    return QString::fromUtf8(body);
  }
  return QString::fromLatin1(body);
}

}  // namespace mirlo
