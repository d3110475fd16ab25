// SPDX-License-Identifier: GPL-3.0-or-later
// The insights page's state with a fake backend: the swims it takes from the list answer, the
// bests in both views with their points asked once per event and time, the chosen event and
// swim, and the export's bytes.
#include "fake_backend.h"
#include "insights/insights_page_state.h"
#include "insights/swims_csv.h"

#include <mirlo/translations/locale_settings.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace mirlo;
using test::FakeBackend;

namespace {

// A faster practice than any race in 100 m freestyle, a lone 50 m breaststroke practice, and
// a row of an unknown kind that the list leaves out too.
constexpr char kLog[] = R"({"data":[)"
    R"(["2023/09/05","02","01",100,[31.05,65.57],"race-a"],)"
    R"(["2023/10/01","01","01",100,[30.9,64.8],"practice-a"],)"
    R"(["2023/08/01","02","01",100,[31.5,66.2],"race-b"],)"
    R"(["2023/07/01","01","04",50,[40.1],"practice-b"],)"
    R"(["2023/11/01","04","01",100,[29.0,60.0],"unknown-kind"]]})";

// One column of the bests table, by its role.
QStringList column(const BestsModel* bests, BestsModel::Role role) {
  QStringList texts;
  for (int row = 0; row < bests->rowCount(); ++row) texts << bests->index(row).data(role).toString();
  return texts;
}

}  // namespace

class InsightsPageStateTest : public QObject {
  Q_OBJECT

  std::unique_ptr<InsightsPageState> open(FakeBackend& backend, const char* log = kLog) {
    backend.lists.automaticAnswer = QString::fromUtf8(log);
    auto state = std::make_unique<InsightsPageState>(backend);
    [&] { QTRY_VERIFY(state->swims()->hasValue()); }();
    return state;
  }

private slots:
  void bestsOfBothViewsAskPointsOncePerEventAndTime() {
    FakeBackend backend;
    std::unique_ptr<InsightsPageState> state = open(backend);
    QVERIFY(state->racesOnly());
    QCOMPARE(column(state->bests(), BestsModel::EventRole), QStringList{"Freestyle 100m"});
    QCOMPARE(column(state->bests(), BestsModel::TimeRole), QStringList{"1'05\"57"});
    QCOMPARE(column(state->bests(), BestsModel::PointsRole), QStringList{"Waiting"});
    QCOMPARE(backend.pointsCalls, (QList<QVariantList>{{"01", 100, 65.57}}));
    QSignalSpy changes(state->bests(), &BestsModel::dataChanged);
    backend.points.last().answer(R"({"response":523}|{"response":611})");
    QVERIFY(!changes.isEmpty());
    QCOMPARE(column(state->bests(), BestsModel::PointsRole), QStringList{"523/611"});

    // All swims: the faster practice, and the breaststroke event of one swim.
    backend.points.automaticAnswer = R"({"response":540}|{"response":630})";
    state->setRacesOnly(false);
    QCOMPARE(column(state->bests(), BestsModel::DateRole), (QStringList{"2023/10/01", "2023/07/01"}));
    QCOMPARE(column(state->bests(), BestsModel::KindRole), (QStringList{"Practice", "Practice"}));
    QCOMPARE(column(state->bests(), BestsModel::PointsRole), (QStringList{"540/630", "540/630"}));
    // Back and forth, and read again and again: no request more.
    state->setRacesOnly(true);
    column(state->bests(), BestsModel::PointsRole);
    state->setRacesOnly(false);
    column(state->bests(), BestsModel::PointsRole);
    QCOMPARE(backend.pointsCalls, (QList<QVariantList>{{"01", 100, 65.57}, {"01", 100, 64.8}, {"04", 50, 40.1}}));
  }

  void chosenEventAndSwim() {
    FakeBackend backend;
    std::unique_ptr<InsightsPageState> state = open(backend);
    // Opens on the event of the newest swim the list shows.
    QCOMPARE(state->eventNames(), (QStringList{"Freestyle 100m", "Breaststroke 50m"}));
    QCOMPARE(state->eventIndex(), 0);
    QCOMPARE(state->swimNames(), (QStringList{"2023/10/01  1'04\"80  Practice", "2023/09/05  1'05\"57  Race",
                                              "2023/08/01  1'06\"20  Race"}));
    QCOMPARE(state->chartLine().value<QPolygonF>().size(), 3);
    QCOMPARE(state->chartBestPoints().size(), 3);  // each swim was faster than the ones before
    QCOMPARE(state->paceText(), QStringLiteral("1'04\"80"));
    state->setSwimIndex(2);
    QCOMPARE(state->paceText(), QStringLiteral("1'06\"20"));
    QCOMPARE(state->lapSpreadText(), QStringLiteral("1.60 s"));
    QCOMPARE(state->fastestLapText(), QStringLiteral("50m (31\"50)"));
    QCOMPARE(state->slowestLapText(), QStringLiteral("100m (34\"70)"));
    state->setEventIndex(1);
    QCOMPARE(state->swimNames(), QStringList{"2023/07/01  40\"10  Practice"});
    QCOMPARE(state->laps().size(), 1);
  }

  void emptyLogAndFailedLoad() {
    FakeBackend backend;
    std::unique_ptr<InsightsPageState> state = open(backend, R"({"data":[]})");
    QVERIFY(!state->hasSwims());
    QCOMPARE(state->bests()->rowCount(), 0);
    QCOMPARE(state->eventIndex(), -1);
    QVERIFY(state->paceText().isEmpty());
    QVERIFY(backend.pointsCalls.isEmpty());

    backend.lists.automaticFailure = true;
    InsightsPageState failed(backend);
    QTRY_VERIFY(failed.swims()->failed());
    QVERIFY(!failed.hasSwims());
  }

  void exportWritesTheLogAsCsv() {
    FakeBackend backend;
    std::unique_ptr<InsightsPageState> state = open(backend);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("swims.csv"));
    state->exportTo(QUrl::fromLocalFile(path));
    QCOMPARE(state->exportStatus(), InsightsPageState::ExportStatus::Saved);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Newest first, the unknown kind left out, as the list shows them.
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                               "date,kind,stroke,distance,final time (s),final time,split 1 (s),split 2 (s)\r\n"
                               "2023-10-01,Practice,Freestyle,100,64.8,\"1'04\"\"80\",30.9,64.8\r\n"
                               "2023-09-05,Race,Freestyle,100,65.57,\"1'05\"\"57\",31.05,65.57\r\n"
                               "2023-08-01,Race,Freestyle,100,66.2,\"1'06\"\"20\",31.5,66.2\r\n"
                               "2023-07-01,Practice,Breaststroke,50,40.1,\"40\"\"10\",40.1,\r\n"));

    state->exportTo(QUrl::fromLocalFile(folder.filePath(QStringLiteral("no-such-folder/swims.csv"))));
    QCOMPARE(state->exportStatus(), InsightsPageState::ExportStatus::Failed);
  }

  // What a save dialog may hand over: a file address, the bare path Qt 6.4's own dialog gives
  // for a typed file name, and nothing else.
  void exportTakesTheDialogsAnswers_data() {
    QTest::addColumn<QString>("answer");  // %1: the folder
    QTest::addColumn<bool>("saved");
    QTest::newRow("file address") << "file://%1/swims.csv" << true;
    QTest::newRow("bare absolute path") << "%1/swims.csv" << true;
    QTest::newRow("bare relative path") << "swims.csv" << false;
    QTest::newRow("another scheme") << "https://example.com%1/swims.csv" << false;
  }
  void exportTakesTheDialogsAnswers() {
    QFETCH(QString, answer);
    QFETCH(bool, saved);
    FakeBackend backend;
    std::unique_ptr<InsightsPageState> state = open(backend);
    QTemporaryDir folder;
    state->exportTo(QUrl(answer.arg(folder.path())));
    QCOMPARE(state->exportStatus(), saved ? InsightsPageState::ExportStatus::Saved : InsightsPageState::ExportStatus::Failed);
    QCOMPARE(QFile::exists(folder.filePath(QStringLiteral("swims.csv"))), saved);
  }
};

QTEST_GUILESS_MAIN(InsightsPageStateTest)
#include "tst_insights_page_state.moc"
