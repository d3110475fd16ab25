// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/backend.h"

#include "records/http_backend.h"

#include <mirlo/build_config.h>

namespace mirlo {
namespace {

// Hands out the process's backend: the one given to setInstance while it is installed, otherwise
// an HttpBackend built from the configured addresses on first need and kept from then on.
Backend*& installed() {
  static Backend* backend = nullptr;
  return backend;
}

}  // namespace

Backend& Backend::instance() {
  if (installed()) return *installed();
  static HttpBackend configured(QString::fromLatin1(config::RECORD_SERVICE_URL),
                                QString::fromLatin1(config::POINTS_SERVICE_URL));
  return configured;
}

void Backend::setInstance(Backend* backend) { installed() = backend; }

}  // namespace mirlo
