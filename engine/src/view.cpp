// SPDX-License-Identifier: GPL-3.0-or-later
#include "view.h"

#include "engine_log.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickView>

#include <cmath>
#include <utility>

namespace mirlo::engine {

// The view's window, telling its owner when a close went through.
class View::Window : public QQuickView {
public:
  Window(QQmlEngine* qmlEngine, View* owner) : QQuickView(qmlEngine, nullptr), owner_(owner) {}

protected:
  bool event(QEvent* event) override {
    const bool handled = QQuickView::event(event);
    if (event->type() == QEvent::Close && event->isAccepted())
      emit owner_->closed();
    return handled;
  }

private:
  View* owner_;
};

namespace {

// The host sizes in physical pixels; Qt windows are sized in logical ones.
QSize logicalSize(QSize physical) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  return QSize(int(std::lround(physical.width() / ratio)),
               int(std::lround(physical.height() / ratio)));
}

}  // namespace

View::View(QQmlEngine* qmlEngine, QSize physicalSize)
    : view_(std::make_unique<Window>(qmlEngine, this)) {
  view_->setResizeMode(QQuickView::SizeRootObjectToView);
#if defined(_WIN32)
  // The Win32 host embeds the view as the only child of its own framed window.
  view_->setFlags(Qt::FramelessWindowHint);
#endif
  view_->resize(logicalSize(physicalSize));
  // frameSwapped comes from the render thread; the host's callback belongs on the GUI thread.
  connect(
      view_.get(), &QQuickWindow::frameSwapped, this,
      [this] {
        const quint64 frame = ++framesSwapped_;
        QMetaObject::invokeMethod(this, [this, frame] { frameSwapped(frame); },
                                  Qt::QueuedConnection);
      },
      Qt::DirectConnection);
}

View::~View() = default;

QQuickWindow* View::window() const { return view_.get(); }

MirloNativeWindow View::nativeWindow() const {
  return (MirloNativeWindow)(view_->winId());
}

#if defined(_WIN32)
void View::embedIn(HWND parent) {
  foreignParent_.reset(QWindow::fromWinId(reinterpret_cast<WId>(parent)));
  view_->setParent(foreignParent_.get());
  // The scale of the monitor the host's window is on, which need not be the primary one.
  RECT client = {};
  GetClientRect(parent, &client);
  const qreal ratio =
      MirloGetDpiForMonitor(MonitorFromWindow(parent, MONITOR_DEFAULTTONEAREST)) / 96.0;
  view_->setGeometry(0, 0, int(std::lround((client.right - client.left) / ratio)),
                     int(std::lround((client.bottom - client.top) / ratio)));
}
#endif

void View::prepareRoot(const QUrl& url) {
  preparedRoot_ =
      std::make_unique<QQmlComponent>(view_->engine(), url, QQmlComponent::Asynchronous);
}

bool View::mountRoot(const QUrl& url) {
  // A file read in the background is finished here first: the view loads its source
  // synchronously, and the engine's loader completes a type it is still reading.
  view_->setSource(url);
  preparedRoot_.reset();
  if (view_->status() != QQuickView::Ready || !view_->rootObject()) {
    qCWarning(lcEngine).noquote() << "cannot mount" << url.toString();
    for (const QQmlError& error : view_->errors()) qCWarning(lcEngine).noquote() << error.toString();
    return false;
  }
  rootMounted_ = true;
  if (callback_)
    scheduleFrameOfHiddenView();
  return true;
}

void View::setNextFrameCallback(MirloFrameCallback callback, void* userData) {
  callback_ = callback;
  callbackUserData_ = userData;
  callbackAfterFrame_ = framesSwapped_;
  if (callback_)
    scheduleFrameOfHiddenView();
}

void View::forceRedraw() {
  if (view_->isExposed())
    view_->update();
  else
    scheduleFrameOfHiddenView();
}

void View::scheduleFrameOfHiddenView() {
  if (view_->isExposed() || !rootMounted_ || frameOfHiddenViewScheduled_)
    return;
  frameOfHiddenViewScheduled_ = true;
  QTimer::singleShot(0, this, &View::drawFrameOfHiddenView);
}

void View::drawFrameOfHiddenView() {
  frameOfHiddenViewScheduled_ = false;
  // Shown meanwhile: the window's own frame answers the callback.
  if (view_->isExposed() || !callback_)
    return;
#if defined(_WIN32)
  // Embedded in the host's window, which stays hidden until this frame is drawn: the view gets
  // no paint message there, so the frame is drawn off screen.
  view_->grabWindow();
  callBack();
  // A child window draws only while it is visible itself. Shown after the frame drawn off
  // screen, when the callback has shown the host's window: from now on it draws there.
  view_->show();
#else
  // The view is a top-level window, which draws only once it is mapped. A frame drawn off screen
  // first would only delay that: the window would still be mapped before drawing its first frame
  // anew. So it is shown now, with the root in place, and its first frame answers the callback.
  view_->show();
#endif
}

void View::frameSwapped(quint64 frame) {
  if (frame > callbackAfterFrame_)
    callBack();
}

void View::callBack() {
  const MirloFrameCallback callback = std::exchange(callback_, nullptr);
  void* userData = std::exchange(callbackUserData_, nullptr);
  if (callback)
    callback(userData);
}

}  // namespace mirlo::engine
