// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen_recording.h"

#include "screen_reader.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace {

// BASE then import's options: BASE-000000.png, BASE-000001.png, ... each written under BASE.png
// first and then renamed, so that a reader never sees half a picture. A picture takes about
// 0.2 s, so one comes every half second: a toast is in three or more.
constexpr char kCamera[] = R"sh(base=$1
shift
n=0
while :; do
  import "$@" "$base.png" && mv "$base.png" "$(printf '%s-%06d.png' "$base" "$n")" && n=$((n + 1))
  sleep 0.3
done)sh";

}  // namespace

ScreenRecording::ScreenRecording(const ScreenArea& area) {
  // A process group of its own, so that stop() ends the picture being taken too; and it ends
  // with this test, should the test be killed.
  camera_.setChildProcessModifier([] {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
  });
  camera_.start(QStringLiteral("sh"),
                QStringList{QStringLiteral("-c"), QString::fromLatin1(kCamera), QStringLiteral("camera"),
                            QDir(folder_.path()).filePath(QStringLiteral("frame"))} +
                    ScreenReader::captureOptions(area));
}

ScreenRecording::~ScreenRecording() { stop(); }

void ScreenRecording::stop() {
  if (camera_.state() == QProcess::NotRunning) return;
  ::kill(-static_cast<pid_t>(camera_.processId()), SIGKILL);
  camera_.waitForFinished();
}

std::optional<QString> ScreenRecording::next() {
  if (!last_.isEmpty()) QFile::remove(last_);
  const QString picture = QDir(folder_.path()).filePath(QStringLiteral("frame-%1.png").arg(handedOut_, 6, 10, QLatin1Char('0')));
  if (!QFile::exists(picture)) return std::nullopt;
  ++handedOut_;
  last_ = picture;
  return picture;
}
