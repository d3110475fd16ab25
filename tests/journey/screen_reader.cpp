// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_reader.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QColorSpace>
#include <QtGui/QImage>

namespace {

// Tesseract reads small interface text far better at twice the size.
constexpr int kUpscale = 2;

bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return false;
  if (output)
    *output = process.readAllStandardOutput();
  return true;
}

QStringList comparable(const QString& text) {
  QStringList words;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    QString kept;
    for (QChar c : word)
      if (c.isLetterOrNumber())
        kept += c.toLower();
    if (!kept.isEmpty())
      words << kept;
  }
  return words;
}

// The words tesseract reads on a picture, their lines numbered from firstLine on.
QList<ScreenWord> readWords(const QString& picture, int firstLine) {
  QByteArray table;
  if (!run(QStringLiteral("tesseract"), {picture, QStringLiteral("-"), QStringLiteral("tsv")}, &table))
    return {};

  // level page block par line word left top width height conf text
  QList<ScreenWord> words;
  for (const QByteArray& row : table.split('\n')) {
    const QList<QByteArray> cells = row.split('\t');
    if (cells.size() < 12 || cells[0] != "5" || cells[11].trimmed().isEmpty())
      continue;
    const int line = firstLine + cells[2].toInt() * 10000 + cells[3].toInt() * 100 + cells[4].toInt();
    const QRect box(cells[6].toInt() / kUpscale, cells[7].toInt() / kUpscale,
                    cells[8].toInt() / kUpscale, cells[9].toInt() / kUpscale);
    words.append({QString::fromUtf8(cells[11].trimmed()), box, line});
  }
  return words;
}

QStringList areaOptions(const ScreenArea& area) {
  QStringList options{QStringLiteral("-window"), QString::number(area.window)};
  if (!area.rect.isEmpty())
    options << QStringLiteral("-crop")
            << QStringLiteral("%1x%2+%3+%4").arg(area.rect.width()).arg(area.rect.height()).arg(area.rect.x()).arg(area.rect.y())
            << QStringLiteral("+repage");
  return options;
}

}  // namespace

bool ScreenReader::save(const ScreenArea& area, const QString& name) {
  QDir().mkpath(pictureFolder_);
  return run(QStringLiteral("import"), areaOptions(area) << QDir(pictureFolder_).filePath(name + QStringLiteral(".png")));
}

bool ScreenReader::keep(const QString& picture, const QString& name) {
  QDir().mkpath(pictureFolder_);
  const QString kept = QDir(pictureFolder_).filePath(name + QStringLiteral(".png"));
  QFile::remove(kept);
  return QFile::copy(picture, kept);
}

QStringList ScreenReader::captureOptions(const ScreenArea& area) {
  return areaOptions(area) << QStringLiteral("-colorspace") << QStringLiteral("Gray") << QStringLiteral("-resize")
                           << QStringLiteral("%1%").arg(kUpscale * 100);
}

QString ScreenReader::lastRead() const {
  return QDir(pictureFolder_).filePath(QStringLiteral("last-read.png"));
}

QList<ScreenWord> ScreenReader::read(const ScreenArea& area) {
  const QString picture = lastRead();
  QDir().mkpath(pictureFolder_);
  if (!run(QStringLiteral("import"), captureOptions(area) << picture))
    return {};
  return readPicture(picture, area.faintText);
}

bool ScreenReader::unchangedSinceRead(const ScreenArea& area) {
  const QString now = QDir(pictureFolder_).filePath(QStringLiteral("last-compared.png"));
  if (!run(QStringLiteral("import"), captureOptions(area) << now))
    return false;
  const QImage read(lastRead());
  return !read.isNull() && read == QImage(now);
}

QList<ScreenWord> ScreenReader::readPicture(const QString& picture, bool faintText) {
  QList<ScreenWord> words = readWords(picture, 0);
  if (!faintText) return words;
  // Faint text is read again from the picture made black below 80 % grey and white above
  // (import has no threshold of its own); that loses dark text on a mid-tone button, which
  // the first reading keeps. The second reading's lines are told apart from the first's.
  QImage image = QImage(picture).convertToFormat(QImage::Format_Grayscale8);
  image.setColorSpace(QColorSpace());
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x) line[x] = line[x] < 204 ? 0 : 255;
  }
  const QString sharpened = picture + QStringLiteral("-sharpened.png");
  if (image.save(sharpened)) words += readWords(sharpened, 1000000);
  return words;
}

std::optional<QRect> ScreenReader::find(const QList<ScreenWord>& words, const QString& label) {
  // The reader may run two words together ("Splitintwo") or cut one: the label's letters are
  // compared with those of consecutive words of one line, whole words at both ends.
  const QString wanted = comparable(label).join(QString());
  if (wanted.isEmpty())
    return std::nullopt;
  for (qsizetype start = 0; start < words.size(); ++start) {
    QRect box;
    QString read;
    for (qsizetype i = start; i < words.size() && words[i].line == words[start].line; ++i) {
      const QString word = comparable(words[i].text).join(QString());
      if (word.isEmpty() || !wanted.startsWith(read + word))
        break;
      read += word;
      box = box.united(words[i].box);
      if (read == wanted)
        return box;
    }
  }
  return std::nullopt;
}
