// SPDX-License-Identifier: GPL-3.0-or-later
#include "wine_application.h"

#include <mirlo/testing/test_path.h>

#include <QtCore/QDir>

namespace {

QString probe(const char* name) { return QDir(mirlo::testing::testPath("WINE_PROBES")).filePath(QLatin1String(name)); }

}  // namespace

WineApplication::WineApplication(const QString& program)
    : program_(QStringLiteral("Z:") + QString(program).replace(u'/', u'\\')) {}

std::optional<QByteArray> WineApplication::wine(const QStringList& arguments, const QProcessEnvironment& environment) const {
  return runToEnd(mirlo::testing::testPath("WINE_RUN"), arguments, environment);
}

// Returns an empty string on success, otherwise the reason for failing.
QString WineApplication::forgetEarlierPeople(const QProcessEnvironment& desktop) {
  // The key-value store: %LOCALAPPDATA%\mirlo of the prefix's user.
  const QDir users(desktop.value(QStringLiteral("WINEPREFIX")) + QStringLiteral("/drive_c/users"));
  if (!users.exists()) return QStringLiteral("no Wine prefix at ") + users.path();
  // Covers every user directory in the prefix, so the Wine user's name need not be known; one
  // without the mirlo folder is no error.
  for (const QString& user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    QDir(users.filePath(user + QStringLiteral("/AppData/Local/mirlo"))).removeRecursively();
  if (!wine({probe("credentials.exe"), QStringLiteral("clear")}, desktop)) return QStringLiteral("Credential Manager was not cleared");
  return {};
}

QString WineApplication::start(const QProcessEnvironment& desktop) {
  // shownWindow, close and kill take no environment and use this one to reach the same prefix, so
  // start has to come first.
  desktop_ = desktop;
  // Variables named QT_* do not reach a program that Wine starts: cmd sets them. Wine's OpenGL
  // leaves the embedded view black, so Qt Quick draws in software.
  return startProcess(mirlo::testing::testPath("WINE_RUN"),
                      {QStringLiteral("cmd"), QStringLiteral("/c"),
                       QStringLiteral("set QT_QUICK_BACKEND=software&& set QT_ASSUME_STDERR_HAS_CONSOLE=1&& ") + program_},
                      desktop);
}

std::optional<ShownWindow> WineApplication::shownWindow() {
  const std::optional<QByteArray> client = wine({probe("client_area.exe")}, desktop_);
  if (!client) return std::nullopt;
  // A title may hold spaces: "10 20 800 600 My Song" splits into six fields, the first four make
  // the rectangle, and the rest are joined again as "My Song".
  const QStringList fields = QString::fromUtf8(client->trimmed()).split(u' ');
  // The virtual desktop's X window holds every window of the prefix.
  const std::optional<QByteArray> desktop =
      runToEnd(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Wine desktop$")}, desktop_);
  // Empty probe output still splits into one empty field, so the count is what rejects it.
  if (fields.size() < 4 || !desktop) return std::nullopt;
  const QRect rect(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(), fields[3].toInt());
  return ShownWindow{{desktop->trimmed().split('\n').first().toUInt(), rect, true, true}, rect.size(), fields.mid(4).join(u' ')};
}

void WineApplication::close() {
  // taskkill without /f posts WM_CLOSE, as the window's close button does.
  wine({QStringLiteral("taskkill"), QStringLiteral("/im"), QStringLiteral("mirlo.exe")}, desktop_);
}

void WineApplication::kill() {
  // Wine ends the program by image name first, because start launches cmd through WINE_RUN and not
  // mirlo.exe itself.
  if (process_.state() != QProcess::NotRunning)
    wine({QStringLiteral("taskkill"), QStringLiteral("/f"), QStringLiteral("/im"), QStringLiteral("mirlo.exe")}, desktop_);
  ApplicationUnderTest::kill();
}

QStringList WineApplication::keychainEntries(const QProcessEnvironment& desktop) {
  const std::optional<QByteArray> names = wine({probe("credentials.exe")}, desktop);
  // A failed read gives an entry of its own, so that it can't pass for an empty store.
  if (!names) return {QStringLiteral("(Credential Manager could not be read)")};
  QStringList entries;
  // Trimming drops the carriage return of Windows line ends, which would otherwise defeat the
  // suffix test; "token\tana\tQtKeychain\r" yields "token".
  for (const QByteArray& line : names->split('\n'))
    if (line.trimmed().endsWith("\tQtKeychain")) entries << QString::fromUtf8(line.split('\t').first());
  return entries;
}
