// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's view: one Qt Quick window showing the application's root, and the frame
// notifications the host waits for.
#pragma once

#include <mirlo/engine.h>

#include <QtCore/QObject>
#include <QtCore/QSize>
#include <QtCore/QUrl>

#include <atomic>
#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickView;
class QQuickWindow;
class QWindow;

namespace mirlo::engine {

class View : public QObject {
  Q_OBJECT
public:
  class Window;

  View(QQmlEngine* qmlEngine, QSize physicalSize);
  ~View() override;

  QQuickWindow* window() const;
  MirloNativeWindow nativeWindow() const;
#if defined(_WIN32)
  void embedIn(HWND parent);
#endif

  // Reads the component at url on the QML loader thread, creating nothing, until mountRoot.
  void prepareRoot(const QUrl& url);
  // Makes the component at url the window's only content, sized to the window.
  bool mountRoot(const QUrl& url);

  // Calls callback(userData) once, after the next drawn frame. Nothing is drawn for a hidden view
  // before the application has mounted its root, as it has nothing of the application's to show.
  // Then an embedded view (Windows), whose hidden host window gets no paint, draws the frame off
  // screen; a top-level view shows itself and draws it on screen.
  void setNextFrameCallback(MirloFrameCallback callback, void* userData);
  void forceRedraw();

signals:
  // The window was closed (a close that the content refused does not count).
  void closed();

private:
  void scheduleFrameOfHiddenView();
  void drawFrameOfHiddenView();
  void frameSwapped(quint64 frame);
  void callBack();

#if defined(_WIN32)
  // The host's window as a foreign window; declared before the view, which goes first.
  std::unique_ptr<QWindow> foreignParent_;
#endif
  std::unique_ptr<Window> view_;
  // Holds the root's type in the engine's cache while it is read, until the root is mounted.
  std::unique_ptr<QQmlComponent> preparedRoot_;
  bool rootMounted_ = false;
  bool frameOfHiddenViewScheduled_ = false;
  MirloFrameCallback callback_ = nullptr;
  void* callbackUserData_ = nullptr;
  // Frames are counted on the render thread; a swap queued before the callback was set does
  // not answer it.
  std::atomic<quint64> framesSwapped_ = 0;
  quint64 callbackAfterFrame_ = 0;
};

}  // namespace mirlo::engine
