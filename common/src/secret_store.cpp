// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/secret_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace mirlo {
namespace {
// Keychain jobs are deleted with deleteLater() by their caller once read, never by themselves:
// the coroutine resumes from a call queued on the job, and a job that deletes itself after
// finished() can be gone before that call is delivered (a pass over deferred deletions alone,
// as QTest::qWait and parts of Qt run, comes first), leaving the caller waiting forever.
struct DeleteLater {
  void operator()(QObject* object) const { object->deleteLater(); }
};
template <typename Job>
using JobPtr = std::unique_ptr<Job, DeleteLater>;

template <typename Job>
JobPtr<Job> makeJob(const QString& service, const QString& key) {
  JobPtr<Job> job(new Job(service));
  job->setAutoDelete(false);
  job->setKey(key);
  return job;
}

QCoro::Task<> run(QKeychain::Job& job) {
  job.start();
  co_await qCoro(&job, &QKeychain::Job::finished);
}

// The operating system's keychain through QtKeychain.
class SystemKeychain final : public Keychain {
public:
  QCoro::Task<SecretStore::ReadResult> read(QString service, QString key) override {
    const auto job = makeJob<QKeychain::ReadPasswordJob>(service, key);
    co_await run(*job);
    switch (job->error()) {
      case QKeychain::NoError:
        co_return SecretStore::ReadResult{SecretStore::Status::Ok, job->binaryData(), {}};
      case QKeychain::EntryNotFound:
        co_return SecretStore::ReadResult{SecretStore::Status::NotFound, {}, {}};
      default:
        co_return SecretStore::ReadResult{SecretStore::Status::Unavailable, {}, job->errorString()};
    }
  }

  QCoro::Task<std::optional<QString>> write(QString service, QString key, QByteArray secret) override {
    const auto job = makeJob<QKeychain::WritePasswordJob>(service, key);
    job->setBinaryData(secret);
    co_await run(*job);
    if (job->error() != QKeychain::NoError) co_return job->errorString();
    co_return std::nullopt;
  }

  QCoro::Task<std::optional<QString>> remove(QString service, QString key) override {
    const auto job = makeJob<QKeychain::DeletePasswordJob>(service, key);
    co_await run(*job);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
      co_return job->errorString();
    }
    co_return std::nullopt;
  }
};

Keychain* installedKeychain = nullptr;
}  // namespace

Keychain& Keychain::instance() {
  static SystemKeychain system;
  return installedKeychain ? *installedKeychain : system;
}

void Keychain::setInstance(Keychain* keychain) { installedKeychain = keychain; }

SecretStore::SecretStore(QString service) : service_(std::move(service)) {}

QCoro::Task<SecretStore::ReadResult> SecretStore::read(QString key) const {
  return Keychain::instance().read(service_, std::move(key));
}

QCoro::Task<std::optional<QString>> SecretStore::write(QString key, QByteArray secret) const {
  return Keychain::instance().write(service_, std::move(key), std::move(secret));
}

QCoro::Task<std::optional<QString>> SecretStore::remove(QString key) const {
  return Keychain::instance().remove(service_, std::move(key));
}

}  // namespace mirlo
