// SPDX-License-Identifier: GPL-3.0-or-later
// The preferred locales on Windows: the user's preferred display languages, read again whenever
// Windows announces a change of the international settings.
#include <mirlo/translations/preferred_locales_source.h>
#include <mirlo/translations/windows_preferred_locales_source.h>

#include <QtCore/QMetaObject>

#include <cwchar>
#include <vector>

namespace mirlo {

namespace {

QStringList userPreferredUiLanguages() {
  ULONG count = 0;
  ULONG length = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length) || length == 0)
    return {};
  std::vector<wchar_t> buffer(length);
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, buffer.data(), &length))
    return {};
  // A list of NUL-terminated names closed by an empty one.
  QStringList tags;
  for (const wchar_t* name = buffer.data(); *name != L'\0'; name += std::wcslen(name) + 1)
    tags.append(QString::fromWCharArray(name));
  return tags;
}

class WindowsPreferredLocalesSource;

// The source that window messages are for: the application makes one.
WindowsPreferredLocalesSource* liveSource = nullptr;

class WindowsPreferredLocalesSource final : public PreferredLocalesSource {
public:
  WindowsPreferredLocalesSource() : preferred_(userPreferredUiLanguages()) { liveSource = this; }

  ~WindowsPreferredLocalesSource() override {
    if (liveSource == this)
      liveSource = nullptr;
  }

  QStringList preferredLocales() const override { return preferred_; }

  void internationalSettingsChanged() {
    // Re-read after the window procedure returns: screens render again on a change, which
    // must not happen inside the native message handler.
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
  }

private:
  void refresh() {
    QStringList current = userPreferredUiLanguages();
    if (current == preferred_)
      return;  // a change of formats only: the languages stayed the same
    preferred_ = std::move(current);
    emit preferredLocalesChanged(preferred_);
  }

  QStringList preferred_;
};

}  // namespace

int preferredLocalesWindowMessage(HWND, UINT message, WPARAM, LPARAM lparam, void*, LRESULT*) {
  if (message == WM_SETTINGCHANGE && lparam != 0 && liveSource &&
      std::wcscmp(reinterpret_cast<const wchar_t*>(lparam), L"intl") == 0)
    liveSource->internationalSettingsChanged();
  return 0;  // the window's own handling still runs
}

std::unique_ptr<PreferredLocalesSource> makeSystemPreferredLocalesSource() {
  return std::make_unique<WindowsPreferredLocalesSource>();
}

}  // namespace mirlo
