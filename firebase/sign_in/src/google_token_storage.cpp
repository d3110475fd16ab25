// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/sign_in/google_token_storage.h"

#include "operation_queue.h"

namespace mirlo::sign_in {
namespace {
// Spreads the tokens of one client ID over four keychain entries and puts them together again. The
// token data record decides whether a set exists: load reads it first and looks at the token
// entries only when it is valid. Each operation takes a turn from the shared queue and keeps it to
// its end, so no operation may await another one of the same storage while it holds its turn.
constexpr QStringView kRefreshTokenEntry = u"refresh_token";
constexpr QStringView kAccessTokenEntry = u"access_token";
constexpr QStringView kIdTokenEntry = u"id_token";
constexpr QStringView kTokenDataEntry = u"token_data";
}  // namespace

GoogleTokenStorage::GoogleTokenStorage(QString clientId, QString service)
    : clientId_(std::move(clientId)),
      secrets_(std::move(service)),
      queue_(std::make_unique<OperationQueue>()) {}

// Defined here because the header only declares OperationQueue, and unique_ptr needs the complete
// type to delete it.
GoogleTokenStorage::~GoogleTokenStorage() = default;

// One entry per client ID and kind, so that the refresh token can go alone and another client
// ID's entries are never touched.
QString GoogleTokenStorage::entry(QStringView name) const {
  // For client ID "abc" the access token is kept under "abc/access_token". Changing this form
  // would leave entries already stored out of reach.
  return clientId_ + u'/' + name.toString();
}

QCoro::Task<GoogleTokenStorage::Loaded> GoogleTokenStorage::load() const {
  const OperationQueue::Turn turn = co_await queue_->turn();
  const QString recordEntry = entry(kTokenDataEntry);
  const SecretStore::ReadResult record = co_await secrets_.read(recordEntry);
  if (record.status == SecretStore::Status::NotFound) co_return Loaded{};
  if (record.status == SecretStore::Status::Unavailable)
    co_return Loaded{std::nullopt, record.error};
  std::optional<GoogleTokenData> tokens = GoogleTokenData::fromRecordWithoutTokens(record.secret);
  // A record in an unknown form counts as nothing stored, not as an error, so the caller simply
  // signs in again.
  if (!tokens) co_return Loaded{};
  // The pairs point into tokens, so each pass fills one field in place. The refresh token is not
  // loaded; readRefreshToken fetches it.
  for (auto [name, token] : {std::pair{kAccessTokenEntry, &tokens->accessToken},
                             std::pair{kIdTokenEntry, &tokens->idToken}}) {
    const QString tokenEntry = entry(name);
    const SecretStore::ReadResult read = co_await secrets_.read(tokenEntry);
    // Only an unreadable keychain ends the load; a token entry that is merely missing does not.
    if (read.status == SecretStore::Status::Unavailable) co_return Loaded{std::nullopt, read.error};
    *token = QString::fromUtf8(read.secret);
  }
  co_return Loaded{std::move(tokens), {}};
}

QCoro::Task<std::optional<QString>> GoogleTokenStorage::save(GoogleTokenData tokens,
                                                             QString refreshToken) const {
  const OperationQueue::Turn turn = co_await queue_->turn();
  // The record goes last: a load finds tokens only once all of them are written.
  const std::pair<QStringView, QByteArray> entries[] = {
      {kAccessTokenEntry, tokens.accessToken.toUtf8()},
      {kIdTokenEntry, tokens.idToken.toUtf8()},
      {kRefreshTokenEntry, refreshToken.toUtf8()},
      {kTokenDataEntry, tokens.recordWithoutTokens()},
  };
  for (const auto& [name, secret] : entries) {
    const QString key = entry(name);
    std::optional<QString> error;
    // An empty value removes its entry, so that a refresh token from an earlier sign-in does not
    // outlive a save that brings none.
    if (secret.isEmpty()) {
      error = co_await secrets_.remove(key);
    } else {
      error = co_await secrets_.write(key, secret);
    }
    // The first failure ends the save; the entries after it are not touched.
    if (error) co_return error;
  }
  co_return std::nullopt;
}

QCoro::Task<SecretStore::ReadResult> GoogleTokenStorage::readRefreshToken() const {
  const OperationQueue::Turn turn = co_await queue_->turn();
  const QString key = entry(kRefreshTokenEntry);
  co_return co_await secrets_.read(key);
}

// load does not look at this entry, so the stored access and ID tokens stay usable without it.
QCoro::Task<std::optional<QString>> GoogleTokenStorage::removeRefreshToken() const {
  const OperationQueue::Turn turn = co_await queue_->turn();
  const QString key = entry(kRefreshTokenEntry);
  co_return co_await secrets_.remove(key);
}

QCoro::Task<std::optional<QString>> GoogleTokenStorage::clear() const {
  const OperationQueue::Turn turn = co_await queue_->turn();
  // Every entry is tried even when an earlier one could not be removed.
  QStringList errors;
  // The record goes first: once it is gone, load finds nothing, even if removing a token entry
  // fails afterwards.
  for (QStringView name : {kTokenDataEntry, kAccessTokenEntry, kIdTokenEntry, kRefreshTokenEntry}) {
    const QString key = entry(name);
    if (auto error = co_await secrets_.remove(key)) errors.append(*error);
  }
  if (errors.isEmpty()) co_return std::nullopt;
  co_return QStringLiteral("Google sign-out was incomplete: ") + errors.join(QStringLiteral("; "));
}

}  // namespace mirlo::sign_in
