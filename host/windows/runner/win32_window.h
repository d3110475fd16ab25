// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MIRLO_HOST_WINDOWS_WIN32_WINDOW_H_
#define MIRLO_HOST_WINDOWS_WIN32_WINDOW_H_

#include <windows.h>

#include <string>

// A top-level window of class HOST_RUNNER_WIN32_WINDOW, scaled for the DPI of its monitor,
// that can hold one child content window filling its client area. Subclasses take over the
// messages and the set-up after creation.
class Win32Window {
 public:
  struct Point {
    unsigned int x;
    unsigned int y;
  };
  struct Size {
    unsigned int width;
    unsigned int height;
  };

  Win32Window();
  virtual ~Win32Window();

  // Creates the native window, hidden, at the logical origin and size scaled for the monitor
  // nearest to the origin. Returns the result of OnCreated, or false if no window was made.
  bool Open(const std::wstring& title, const Point& origin, const Size& size);

  // Shows the window in its normal state. Returns whether it was visible before.
  bool Show();

  // Destroys the native window (after OnDestroying) and unregisters the window class once no
  // window object is alive any more.
  void Close();

  // Makes the window's parent, fills the client area with it and gives it the keyboard focus.
  void EmbedChild(HWND content);

  HWND GetHandle() const;
  RECT GetClientArea() const;

  // When set, closing the window ends the thread's message loop.
  void SetQuitWhenClosed(bool quit_when_closed);

  // The number of live window objects of the process.
  static int LiveWindowCount();

 protected:
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  // Called after the native window was created; false aborts Open.
  virtual bool OnCreated();

  // Called before the native window is destroyed.
  virtual void OnDestroying();

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static Win32Window* FromHandle(HWND window);

  bool quit_when_closed_ = false;
  HWND window_handle_ = nullptr;
  HWND child_content_ = nullptr;
};

#endif  // MIRLO_HOST_WINDOWS_WIN32_WINDOW_H_
