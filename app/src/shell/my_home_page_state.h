// SPDX-License-Identifier: GPL-3.0-or-later
// The home controller's state: decides what the user sees from the consent flag (kept in the
// key-value store under "consent") and the sign-in state, and holds the main frame's selection.
//
//   isConsent  isLogined  content
//   false      either     consent page
//   true       false      sign-in page
//   true       true       main frame showing bottom item bottomIndex
//
// Every change of state renders again at once (render()); QML only shows `content`.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>

namespace mirlo {

class KeyValueStore;

class MyHomePageState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(Content content READ content NOTIFY rendered)
  Q_PROPERTY(bool isConsent READ isConsent NOTIFY rendered)
  Q_PROPERTY(int bottomIndex READ bottomIndex NOTIFY rendered)
  // The app bar's title image for the platform brightness, 50 logical pixels high.
  Q_PROPERTY(QUrl logo READ logo NOTIFY rendered)
  Q_PROPERTY(bool darkBrightness READ darkBrightness WRITE setDarkBrightness NOTIFY rendered)
  // Labels of the kind tab bar, read from the current catalogue once, when the state is made.
  Q_PROPERTY(QStringList kindTabLabels READ kindTabLabels CONSTANT)

public:
  enum class Content { ConsentPage, SignInPage, MainFrame };
  Q_ENUM(Content)

  static constexpr char kConsentKey[] = "consent";
  static constexpr int kLogoHeight = 50;

  // The process-wide key-value store, identity platform and catalogue.
  explicit MyHomePageState(QObject* parent = nullptr);
  // For tests: a given store (may be null: not installed), the question whether a user is
  // signed in, and the tab labels.
  MyHomePageState(KeyValueStore* store, std::function<bool()> userSignedIn,
                  QStringList kindTabLabels, QObject* parent = nullptr);

  Content content() const { return content_; }
  bool isConsent() const { return isConsent_; }
  int bottomIndex() const { return bottomIndex_; }
  QUrl logo() const { return logo_; }
  bool darkBrightness() const { return darkBrightness_; }
  void setDarkBrightness(bool dark);
  QStringList kindTabLabels() const { return kindTabLabels_; }

  // Reads the consent flag and renders; started once, right after the state is made.
  QCoro::Task<> getIsConsent();
  // The consent page's callback: stores true under "consent" (the write is not waited for),
  // sets isConsent and renders. Nothing changes when the store cannot be opened.
  Q_INVOKABLE void setIsConsent();
  QCoro::Task<> setIsConsentAsync();
  // The sign-in and settings pages' callback.
  Q_INVOKABLE void seeUser(bool value);
  // A tap on bottom item index; renders also when it is already selected.
  Q_INVOKABLE void selectBottom(int index);
  // Computes the content from the current state (the entry form's callback too).
  Q_INVOKABLE void render();

signals:
  void rendered();

private:
  KeyValueStore* store_;
  std::function<bool()> userSignedIn_;
  QStringList kindTabLabels_;
  Content content_ = Content::ConsentPage;
  bool isConsent_ = false;
  bool isLogined_ = false;
  int bottomIndex_ = 0;
  bool darkBrightness_ = false;
  QUrl logo_;
};

}  // namespace mirlo
