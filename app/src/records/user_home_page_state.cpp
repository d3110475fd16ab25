// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/user_home_page_state.h"
#include "platform/remote_failure_log.h"
#include "records/backend.h"
#include "records/record_list.h"
#include "records/swim_log.h"
#include "session/session.h"

namespace mirlo {
namespace {

// A malformed list answer is shown like a failed request.
QCoro::Task<QVariant> loadKindLists(Backend& backend) {
  // The rows come through the shared log, so an unchanged answer is split again but not decoded
  // again; an exception from load ends this task too.
  QList<RecordRow> rows = co_await SwimLog::instance().load(backend);
  co_return QVariant::fromValue(splitByKind(rows));
}

// A null value while nobody is signed in.
QCoro::Task<QVariant> loadToken() {
  const std::optional<QString> token = co_await Session::instance().idToken(false);
  // Having no token counts as an outcome, not a failure: the null value makes updateDisplay show
  // Progress instead of TokenError, and announce sends nothing.
  co_return token ? QVariant(*token) : QVariant();
}

// Takes the token by value, so that it lives in the coroutine's frame after announce has returned;
// nobody awaits this task, so its errors must be caught here.
QCoro::Task<> sendNewUser(Backend& backend, QString token) {
  try {
    co_await backend.newUser(std::move(token));
  } catch (...) {
    // Not shown: the list does not depend on it.
    logRemoteFailure("new user", std::current_exception());
  }
}

}  // namespace

UserHomePageState::UserHomePageState(QObject* parent)
    : UserHomePageState(Backend::instance(), parent) {}

UserHomePageState::UserHomePageState(Backend& backend, QObject* parent) : QObject(parent), backend_(backend) {
  // Connected before the first track, since a signal emitted earlier would be lost.
  connect(&idTokenResult_, &PendingResult::settled, this, [this] { announce(idTokenResult_.value()); });
  connect(&getUserRecord_, &PendingResult::settled, this, &UserHomePageState::showRecords);
  connect(&idTokenResult_, &PendingResult::changed, this, &UserHomePageState::updateDisplay);
  connect(&getUserRecord_, &PendingResult::changed, this, &UserHomePageState::updateDisplay);
  getUserRecord_.track(loadKindLists(backend_), "swim list");
  requestToken();
}

void UserHomePageState::reload() {
  getUserRecord_.track(loadKindLists(backend_), "swim list");
  if (idTokenResult_.hasValue()) announce(idTokenResult_.value());
  requestToken();
}

void UserHomePageState::requestToken() { idTokenResult_.track(loadToken(), "ID token"); }

void UserHomePageState::announce(const QVariant& token) {
  if (token.isNull()) return;
  // Dropping the Task does not stop it: a QCoro task runs on without its handle.
  [[maybe_unused]] QCoro::Task<> sending = sendNewUser(backend_, token.toString());
}

void UserHomePageState::showRecords() {
  if (!getUserRecord_.hasValue()) return;
  // This is a copy, so the moves below leave the lists held in getUserRecord_ whole.
  KindLists lists = getUserRecord_.value().value<KindLists>();
  race_.setRows(std::move(lists.race));
  practice_.setRows(std::move(lists.practice));
  other_.setRows(std::move(lists.other));
}

void UserHomePageState::updateDisplay() {
  Display display = Display::Lists;
  // The token is judged before the records: with a null token and a failed list, this test already
  // gives Progress, so RecordsError needs a token.
  if (idTokenResult_.waiting() || (idTokenResult_.hasValue() && idTokenResult_.value().isNull()))
    display = Display::Progress;
  else if (idTokenResult_.failed())
    display = Display::TokenError;
  else if (getUserRecord_.waiting())
    display = Display::Progress;
  else if (getUserRecord_.failed())
    display = Display::RecordsError;
  if (display == display_) return;
  display_ = display;
  emit displayChanged();
}

}  // namespace mirlo
