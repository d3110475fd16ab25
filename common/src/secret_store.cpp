// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/secret_store.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace mirlo {
namespace {
// The job deletes itself after finished(); the coroutine resumes from that signal.
template <typename Job>
QCoro::Task<Job*> runJob(Job* job) {
  job->setAutoDelete(true);
  job->start();
  co_await qCoro(static_cast<QKeychain::Job*>(job), &QKeychain::Job::finished);
  co_return job;
}
}  // namespace

SecretStore::SecretStore(QString service) : service_(std::move(service)) {}

QCoro::Task<SecretStore::ReadResult> SecretStore::read(QString key) const {
  auto* job = new QKeychain::ReadPasswordJob(service_);
  job->setKey(key);
  co_await runJob(job);
  switch (job->error()) {
    case QKeychain::NoError:
      co_return ReadResult{Status::Ok, job->binaryData(), {}};
    case QKeychain::EntryNotFound:
      co_return ReadResult{Status::NotFound, {}, {}};
    default:
      co_return ReadResult{Status::Unavailable, {}, job->errorString()};
  }
}

QCoro::Task<std::optional<QString>> SecretStore::write(QString key, QByteArray secret) const {
  auto* job = new QKeychain::WritePasswordJob(service_);
  job->setKey(key);
  job->setBinaryData(secret);
  co_await runJob(job);
  if (job->error() != QKeychain::NoError) co_return job->errorString();
  co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> SecretStore::remove(QString key) const {
  auto* job = new QKeychain::DeletePasswordJob(service_);
  job->setKey(key);
  co_await runJob(job);
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
    co_return job->errorString();
  }
  co_return std::nullopt;
}

}  // namespace mirlo
