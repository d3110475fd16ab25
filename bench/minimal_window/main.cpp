// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick: the smallest Qt Quick Controls Material window of the same size, to compare
// the application's start-up figures with.
#include <QtGui/QGuiApplication>
#include <QtQml/QQmlApplicationEngine>
#include <QtQuickControls2/QQuickStyle>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QQmlApplicationEngine engine;
  engine.loadData(R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    ApplicationWindow {
        width: 1280
        height: 720
        visible: true
        title: "minimal"
        Label { anchors.centerIn: parent; text: "MIRLO" }
    }
  )");
  if (engine.rootObjects().isEmpty())
    return 1;
  return application.exec();
}
