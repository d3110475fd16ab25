// SPDX-License-Identifier: GPL-3.0-or-later
// The personal page's state with a fake backend and a fake identity platform: what it shows
// while the token and the records come in or fail, when newUser goes out, and reloads.
#include "fake_backend.h"
#include "fakes.h"
#include "records/user_home_page_state.h"

#include <QtTest/QtTest>

using namespace mirlo;
using test::recordIds;
using Shown = UserHomePageState::Display;
using test::FakeBackend;
using test::FakeTokens;

namespace {

// Two races with a practice between them, the races already newest first; the other tab stays
// empty.
const QString kAnswer = QStringLiteral(
    R"({"data":[["2023/09/05","02","01",100,[31.05,65.57],"r1"],["2023/10/01","01","02",50,[33],"p1"],)"
    R"(["2022/12/31","02","01",50,[28.1],"r2"]]})");

}  // namespace

// Token and records are two independent requests, both started on creation, and the display
// depends on both. The fakes hold each request open until a test answers it, which lets the slots
// choose the order and look at the state in between. Arrival of a token is what sends newUser;
// arrival of a list only fills the tabs.
class UserHomePageStateTest : public QObject {
  Q_OBJECT

private slots:
  void loadsRecordsAndTokenOnCreation() {
    FakeBackend backend;
    FakeTokens tokens;
    test::StandInIdentity::attach(true, tokens.source());
    UserHomePageState page(backend);
    QCOMPARE(backend.lists.replies.size(), 1);
    // The first token request is not forced, so a token that is still held may serve.
    QCOMPARE(tokens.forcedRefreshes, QList<bool>{false});
    QCOMPARE(page.display(), Shown::Progress);

    backend.lists.last().answer(kAnswer);
    QCOMPARE(page.display(), Shown::Progress);  // the token is not there yet
    tokens.requests.last().answer("token-1");
    QCOMPARE(page.display(), Shown::Lists);
    QCOMPARE(backend.newUserTokens, QStringList{"token-1"});
    QCOMPARE(recordIds(*page.race()), (QStringList{"r1", "r2"}));
    QCOMPARE(recordIds(*page.practice()), QStringList{"p1"});
    QCOMPARE(page.other()->count(), 0);
  }

  // A token failure outranks a records failure, and any answer without a usable list counts as
  // failed records.
  void display_data() {
    QTest::addColumn<QString>("token");  // "fail", "" (nobody signed in) or a token
    QTest::addColumn<QString>("records");  // "fail" or the answer
    QTest::addColumn<Shown>("display");
    QTest::newRow("token fails") << "fail" << kAnswer << Shown::TokenError;
    QTest::newRow("token fails, records too") << "fail" << "fail" << Shown::TokenError;
    // An empty token is no error but gives nothing to work with either, so the page keeps showing
    // progress even though the records are in.
    QTest::newRow("nobody signed in") << "" << kAnswer << Shown::Progress;
    QTest::newRow("records fail") << "t" << "fail" << Shown::RecordsError;
    QTest::newRow("not JSON") << "t" << "<html>Bad Gateway</html>" << Shown::RecordsError;
    QTest::newRow("no data") << "t" << R"({"error":"invalid ID token"})" << Shown::RecordsError;
    QTest::newRow("empty data") << "t" << R"({"data":[]})" << Shown::Lists;
  }

  void display() {
    QFETCH(QString, token);
    QFETCH(QString, records);
    QFETCH(Shown, display);
    FakeBackend backend;
    FakeTokens tokens;
    test::StandInIdentity::attach(true, tokens.source());
    UserHomePageState page(backend);
    if (records == "fail") backend.lists.last().fail(); else backend.lists.last().answer(records);
    if (token == "fail") tokens.requests.last().fail(); else tokens.requests.last().answer(token);
    QCOMPARE(page.display(), display);
    // newUser depends on the token alone: it goes out once for a real token even if the records
    // fail, and not at all for a failed or empty one.
    QCOMPARE(backend.newUserTokens.size(), token == "fail" || token.isEmpty() ? 0 : 1);
  }

  // newUser goes out at once with the token held and again with the fresh one; the lists on
  // screen stay until the new answer replaces them.
  void reloadKeepsWhatIsShownUntilTheNewAnswer() {
    FakeBackend backend;
    FakeTokens tokens;
    test::StandInIdentity::attach(true, tokens.source());
    UserHomePageState page(backend);
    backend.lists.last().answer(kAnswer);
    tokens.requests.last().answer("token-1");

    page.reload();
    QCOMPARE(backend.lists.replies.size(), 2);
    // The second token-1 is sent by reload itself, before the new token request is answered.
    QCOMPARE(backend.newUserTokens, (QStringList{"token-1", "token-1"}));
    QCOMPARE(page.display(), Shown::Lists);
    QCOMPARE(page.race()->count(), 2);
    tokens.requests.last().answer("token-2");
    QCOMPARE(backend.newUserTokens, (QStringList{"token-1", "token-1", "token-2"}));
    // One row of kind 03 and no race: the race tab falls from 2 to 0, so a new answer replaces the
    // tabs and does not add to them.
    backend.lists.last().answer(R"({"data":[["2024/01/01","03","05",200,[30,60,90,120],"o1"]]})");
    QCOMPARE(page.race()->count(), 0);
    QCOMPARE(recordIds(*page.other()), QStringList{"o1"});
    QCOMPARE(page.display(), Shown::Lists);
  }

  void aFailedLoadCanBeRetried() {
    FakeBackend backend;
    FakeTokens tokens;
    // Tokens are answered at once here, which leaves the list as the only thing that can change
    // the display.
    tokens.requests.automaticAnswer = "token";
    test::StandInIdentity::attach(true, tokens.source());
    UserHomePageState page(backend);
    backend.lists.last().fail();
    QCOMPARE(page.display(), Shown::RecordsError);
    page.reload();
    QCOMPARE(page.display(), Shown::RecordsError);  // until the new answer is in
    backend.lists.last().answer(kAnswer);
    QCOMPARE(page.display(), Shown::Lists);
  }

  // Guards against a loop in which an arriving list triggers newUser or another list request.
  void aListAnswerSendsNothing() {
    FakeBackend backend;
    FakeTokens tokens;
    tokens.requests.automaticAnswer = "token";
    test::StandInIdentity::attach(true, tokens.source());
    UserHomePageState page(backend);
    QCOMPARE(backend.newUserTokens.size(), 1);
    backend.lists.last().answer(kAnswer);
    QCOMPARE(backend.newUserTokens.size(), 1);
    QCOMPARE(backend.lists.replies.size(), 1);
  }

  // Both requests are still open when the page is destroyed and are answered afterwards. Whatever
  // waits for them must no longer touch the page; the token in particular would otherwise send
  // newUser.
  void answersAfterThePageIsGoneAreDropped() {
    FakeBackend backend;
    FakeTokens tokens;
    test::StandInIdentity::attach(true, tokens.source());
    auto page = std::make_unique<UserHomePageState>(backend);
    page.reset();
    backend.lists.last().answer(kAnswer);
    tokens.requests.last().answer("token");
    QVERIFY(backend.newUserTokens.isEmpty());
  }
};

// The state object needs no scene or window, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(UserHomePageStateTest)
#include "tst_user_home_page_state.moc"
