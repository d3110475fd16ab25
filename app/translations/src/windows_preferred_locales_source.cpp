// The preferred locales on Windows: the user's preferred display languages, read again whenever
// Windows announces a change of the international settings.
#include <mirlo/translations/preferred_locales_source.h>

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QCoreApplication>

#include <qt_windows.h>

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

class WindowsPreferredLocalesSource final : public PreferredLocalesSource,
                                            public QAbstractNativeEventFilter {
public:
  WindowsPreferredLocalesSource() : preferred_(userPreferredUiLanguages()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }

  ~WindowsPreferredLocalesSource() override {
    if (QCoreApplication* application = QCoreApplication::instance())
      application->removeNativeEventFilter(this);
  }

  QStringList preferredLocales() const override { return preferred_; }

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "windows_generic_MSG")
      return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->message == WM_SETTINGCHANGE && msg->lParam != 0 &&
        std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") == 0) {
      // Re-read after the window procedure returns: screens render again on a change, which
      // must not happen inside the native message handler.
      QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
    }
    return false;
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

std::unique_ptr<PreferredLocalesSource> makeSystemPreferredLocalesSource() {
  return std::make_unique<WindowsPreferredLocalesSource>();
}

}  // namespace mirlo
