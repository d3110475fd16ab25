// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtGui/QGuiApplication>
#include <QtCore/QUrl>
#include <QtQml/QQmlApplicationEngine>

// Loads one QML file from the application's resources and runs the event loop if that succeeded.
int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  QQmlApplicationEngine engine;
  engine.load(QUrl(QStringLiteral("qrc:/PrefixCheck/Main.qml")));
  // load() returns nothing, so an empty root object list is the sign of failure, reported as exit
  // code 1.
  return engine.rootObjects().isEmpty() ? 1 : application.exec();
}
