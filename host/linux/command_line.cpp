// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line.h"

#include <QtCore/QStringDecoder>

namespace mirlo::host {

std::vector<std::string> entryArgumentsUtf8(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    // Linux passes arguments as bytes; Qt takes the locale's encoding to be UTF-8.
    const QByteArrayView bytes(argv[i]);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    arguments.push_back(decoder.hasError() ? std::string() : text.toStdString());
  }
  return arguments;
}

}  // namespace mirlo::host
