#include "mirlo/google_sign_in/google_token_storage.h"

namespace mirlo::google {
namespace {
constexpr QStringView kRefreshTokenEntry = u"refresh_token";
constexpr QStringView kTokenDataEntry = u"token_data";
}  // namespace

GoogleTokenStorage::GoogleTokenStorage(QString clientId,
                                       std::shared_ptr<KeyValueStore> keyValueStore,
                                       QString service)
    : clientId_(std::move(clientId)),
      keyValueStore_(std::move(keyValueStore)),
      secrets_(std::move(service)) {}

// One entry per client ID and kind, so that the refresh token can go alone and another client
// ID's entries are never touched.
QString GoogleTokenStorage::entry(QStringView name) const {
  return clientId_ + u'/' + name.toString();
}

QCoro::Task<GoogleTokenStorage::Loaded> GoogleTokenStorage::load() const {
  const SecretStore::ReadResult read = co_await secrets_.read(entry(kTokenDataEntry));
  switch (read.status) {
    case SecretStore::Status::Ok:
      co_return Loaded{GoogleTokenData::fromJson(read.secret), {}};
    case SecretStore::Status::NotFound:
      co_return Loaded{};
    case SecretStore::Status::Unavailable:
      break;
  }
  co_return Loaded{std::nullopt, read.error};
}

QCoro::Task<std::optional<QString>> GoogleTokenStorage::save(GoogleTokenData tokens,
                                                             QString refreshToken) const {
  if (auto error = co_await secrets_.write(entry(kTokenDataEntry), tokens.toJson())) {
    co_return error;
  }
  if (refreshToken.isEmpty()) co_return co_await secrets_.remove(entry(kRefreshTokenEntry));
  co_return co_await secrets_.write(entry(kRefreshTokenEntry), refreshToken.toUtf8());
}

QCoro::Task<SecretStore::ReadResult> GoogleTokenStorage::readRefreshToken() const {
  co_return co_await secrets_.read(entry(kRefreshTokenEntry));
}

QCoro::Task<std::optional<QString>> GoogleTokenStorage::removeRefreshToken() const {
  co_return co_await secrets_.remove(entry(kRefreshTokenEntry));
}

QCoro::Task<std::optional<QString>> GoogleTokenStorage::clear() const {
  // Every step runs even when an earlier one fails: a keychain that is down must not keep the
  // key-value store from being emptied, nor the other way round.
  QStringList errors;
  for (QStringView name : {kTokenDataEntry, kRefreshTokenEntry}) {
    if (auto error = co_await secrets_.remove(entry(name))) errors.append(*error);
  }
  if (!keyValueStore_ || !co_await keyValueStore_->clear()) {
    errors.append(QStringLiteral("the key-value store could not be cleared"));
  }
  if (errors.isEmpty()) co_return std::nullopt;
  co_return QStringLiteral("Google sign-out was incomplete: ") + errors.join(QStringLiteral("; "));
}

}  // namespace mirlo::google
