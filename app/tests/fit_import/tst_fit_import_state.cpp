// SPDX-License-Identifier: GPL-3.0-or-later
// The import's state with the FIT reader's fixtures, made by the maker's SDK: the intervals of
// each file with their local dates, the files it cannot take and why, the lengths it marks,
// the corrections and their undo, and the entry form filled from an interval.
#include "fake_backend.h"
#include "fit_import/fit_import_state.h"
#include "records/formats.h"
#include "crafted_files.h"
#include "pool_swim_writer.h"

#include <mirlo/fit/reader.h>
#include <mirlo/translations/locale_settings.h>
#include <mirlo/testing/test_path.h>

#include <QtCore/QDateTime>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <algorithm>
#include <memory>

using namespace mirlo;

// Needed for the "swim" column of oddFiles: QTest keeps table cells as metatype values, and QFETCH
// takes them out again by this type.
Q_DECLARE_METATYPE(std::shared_ptr<mirlo::fit::PoolSwim>)

namespace {

const QString kFixtures = mirlo::testing::testPath("MIRLO_FIT_FIXTURES");

QUrl fixture(const QString& name) { return QUrl::fromLocalFile(kFixtures + u'/' + name); }

// Expected messages are looked up in the current translations, so the tables hold no wording of
// one language.
const Translations& texts() { return *LocaleSettings::instance().currentTranslations(); }

// "date stroke distance time" of each interval, "?" after one with a marked length.
QStringList intervalsOf(const FitImportState& state) {
  QStringList intervals;
  for (const QVariant& item : state.intervals()) {
    const QVariantMap interval = item.toMap();
    QStringList words;
    // An interval without a day gives an empty first word, and the join keeps its space. That is
    // why one row of oddFiles expects " Freestyle 100m 1'40\"00" with a space in front.
    for (const char* key : {"date", "stroke", "distance", "time"}) words << interval.value(key).toString();
    intervals << words.join(u' ') + (interval.value("doubtful").toBool() ? QStringLiteral(" ?") : QString());
  }
  return intervals;
}

// "time strokes stroke" of each length of the chosen interval, then its marks after a "!":
// slower, faster, strokes (far from the usual), none (no strokes), time (one no length takes).
QStringList lengthsOf(const FitImportState& state) {
  // The state gives its marks only as readable text, so this list turns each text back into a
  // short word. A new kind of mark needs an entry here before a table can name it.
  const QList<std::pair<QString, QString>> marks{{texts().fit_doubt_slower(), "slower"},
                                                 {texts().fit_doubt_faster(), "faster"},
                                                 {texts().fit_doubt_strokes(), "strokes"},
                                                 {texts().fit_doubt_no_strokes(), "none"},
                                                 {texts().fit_doubt_time(), "time"}};
  QStringList lengths;
  for (const QVariant& item : state.lengths()) {
    const QVariantMap length = item.toMap();
    QString line = QStringList{length.value("time").toString(), length.value("strokes").toString(),
                               length.value("stroke").toString()}.join(u' ');
    // One length can have several marks, joined with " · ". Without SkipEmptyParts the empty text
    // of an unmarked length would split into one empty part and be listed as an unknown mark.
    const QStringList doubts = length.value("doubt").toString().split(QStringLiteral(" · "), Qt::SkipEmptyParts);
    QStringList names;
    for (const QString& doubt : doubts) {
      const auto known = std::find_if(marks.begin(), marks.end(), [&](const auto& mark) { return mark.first == doubt; });
      // A text outside the list stays in the result, so the comparison fails and shows it instead
      // of passing over it.
      names << (known == marks.end() ? QStringLiteral("unknown mark: ") + doubt : known->second);
    }
    if (!names.isEmpty()) line += QStringLiteral(" ! ") + names.join(u' ');
    lengths << line;
  }
  return lengths;
}

// Corrections as words: "interval N" (from 1), "merge N", "split N" (lengths from 1),
// "stroke N name", "undo".
void correct(FitImportState& state, const QStringList& steps) {
  // A stroke name outside this map gives the enum's zero value without any message, so a new name
  // has to be added here before a step uses it.
  const QMap<QString, fit::SwimStroke> strokes{{"freestyle", fit::SwimStroke::freestyle},
                                               {"backstroke", fit::SwimStroke::backstroke},
                                               {"breaststroke", fit::SwimStroke::breaststroke},
                                               {"butterfly", fit::SwimStroke::butterfly},
                                               {"drill", fit::SwimStroke::drill}};
  for (const QString& step : steps) {
    const QStringList words = step.split(u' ');
    // Steps count from 1 and the state from 0: "split 2" calls splitInTwo(1). "undo" has no second
    // word, so value(1) is empty and the number becomes -1, which that step does not use.
    const int number = words.value(1).toInt() - 1;
    if (words[0] == "interval") state.setIntervalIndex(number);
    if (words[0] == "merge") state.mergeWithNext(number);
    if (words[0] == "split") state.splitInTwo(number);
    if (words[0] == "stroke") state.setStroke(number, int(strokes.value(words[2])));
    if (words[0] == "undo") state.undo();
  }
}

// Sets the file and waits until it is read, as the page does.
void load(FitImportState& state, const QUrl& file) {
  // Reading goes on after setFile returns, so reading() must be true at once and turns false only
  // while the event loop runs, which QTRY_VERIFY sees to. A failed check leaves this helper only:
  // the calling test goes on, already marked as failed.
  state.setFile(file);
  QVERIFY(state.reading());
  QTRY_VERIFY(!state.reading());
}

QString gridRow(const DataAddPartState& form, int lap) {
  QStringList parts;
  for (int part = 0; part < 3; ++part) parts << form.lapText(lap, part);
  return parts.join(u':');
}

// Only rows with all three parts empty ("::") are dropped. A row that holds nothing but seconds
// still counts, and this is how theFormFilled notices a "59" left over from before the import.
QStringList filledRows(const DataAddPartState& form) {
  QStringList rows;
  for (int lap = 0; lap < kLapRows; ++lap)
    if (const QString row = gridRow(form, lap); row != "::") rows << row;
  return rows;
}

// The file is closed when it goes out of scope, so all bytes are on disk before the caller uses
// the URL. Writing a name again replaces the earlier content, and a file that cannot be opened
// gives an empty URL.
QUrl written(const QTemporaryDir& folder, const QString& name, const std::vector<std::uint8_t>& bytes) {
  QFile file(folder.filePath(name));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  return QUrl::fromLocalFile(file.fileName());
}

// A fixture as our test writer writes it after a change of its swim.
QUrl changedFixture(const QTemporaryDir& folder, const QString& name, const std::function<void(fit::PoolSwim&)>& change) {
  // Only for fixtures the reader accepts: std::get throws when the result holds anything but a
  // swim.
  const fit::ReadResult read = fit::readPoolSwimFile(QString(kFixtures + u'/' + name).toStdString());
  fit::PoolSwim swim = std::get<fit::PoolSwim>(read);
  change(swim);
  // The copy keeps the fixture's name. QTest builds all rows of a table before it runs the first,
  // so two rows changing the same fixture would both read the later copy; each row here therefore
  // starts from another fixture.
  return written(folder, name, fit::test::writePoolSwim(swim, {}));
}

// 2024-05-13 09:00 UTC.
constexpr std::uint32_t kMorning = 1'084'525'200;

// The unit is metric and the sport lap swimming, which the import takes. The default end, an hour
// after the start, leaves room for the laps and lengths of the rows below.
fit::Session poolSession(double metres, std::uint32_t from = kMorning, std::uint32_t to = kMorning + 3600) {
  return {.timestamp = fit::FitTime{to},
          .startTime = fit::FitTime{from},
          .sport = fit::Sport::swimming,
          .subSport = fit::SubSport::lapSwimming,
          .poolLength = metres,
          .poolLengthUnit = fit::DisplayMeasure::metric};
}

// Lengths of 25 s freestyle with 15 strokes, starting every 25 s from start.
std::vector<fit::Length> freestyle(int count, std::uint32_t start) {
  std::vector<fit::Length> lengths;
  // The lengths follow each other without a rest, so four of them cover 100 s, the 1'40"00 the
  // tables expect.
  for (int i = 0; i < count; ++i)
    lengths.push_back({.startTime = fit::FitTime{start + 25 * std::uint32_t(i)},
                       .totalElapsedTime = 25,
                       .lengthType = fit::LengthType::active,
                       .swimStroke = fit::SwimStroke::freestyle,
                       .totalStrokes = 15});
  return lengths;
}

// Such a lap names no lengths, so they can be matched to it only by their times. The laps in
// sameLengths do the opposite and name theirs by index.
fit::Lap runningLap(std::uint32_t from, std::uint32_t to) {
  return {.timestamp = fit::FitTime{to}, .startTime = fit::FitTime{from}};
}

}  // namespace

// Each test makes its own state, and its own form where it needs one, so corrections and choices
// do not pass from row to row. The backend, the tokens and the folder are shared by all tests.
class FitImportStateTest : public QObject {
  Q_OBJECT

  test::FakeBackend backend_;
  test::FakeTokens tokens_;
  // Has to live as long as the test object: the data functions write files here that are read
  // later, when the rows run. It is deleted with its content at the end.
  QTemporaryDir folder_;

private slots:
  // Each file's intervals with the day where the swim took place: the practice in Tokyo began
  // on 13 May in UTC, the medley in Los Angeles on 21 August.
  void intervalsOfEachFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QStringList>("intervals");
    QTest::newRow("50 m race") << "race_50m_200_free.fit" << "50 m"
                               << QStringList{"2024/06/15 Freestyle 200m 1'57\"85"};
    // In the third interval the watch joined two lengths into one, so only three are counted: 3 x
    // 25 m = 75 m, while the time is whole: 20.12 + 43.27 + 21.53 = 84.92 s, or 1'24"92.
    QTest::newRow("8 x 100 m with a missed turn")
        << "practice_25m_8x100_missed_turn.fit" << "25 m"
        << QStringList{"2024/05/14 Freestyle 100m 1'24\"07",   "2024/05/14 Freestyle 100m 1'24\"96",
                       "2024/05/14 Freestyle 75m 1'24\"92 ?",  "2024/05/14 Freestyle 100m 1'25\"62",
                       "2024/05/14 Freestyle 100m 1'26\"16",   "2024/05/14 Freestyle 100m 1'26\"67",
                       "2024/05/14 Freestyle 100m 1'27\"33",   "2024/05/14 Freestyle 100m 1'24\"13"};
    // A turn counted too often leaves five lengths, so 5 x 25 m = 125 m. The time is right, and
    // the mark shows that some length looks odd.
    QTest::newRow("an extra length") << "extra_length_25m_100_free.fit" << "25 m"
                                     << QStringList{"2024/04/20 Freestyle 125m 1'24\"24 ?"};
    QTest::newRow("drill, then freestyle") << "drill_25m.fit" << "25 m"
                                           << QStringList{"2024/03/09 Drill 50m 1'04\"05",
                                                          "2024/03/09 Freestyle 50m 41\"20"};
    // Both swims hold the same four strokes. Only the order butterfly, backstroke, breaststroke,
    // freestyle makes an individual medley; the reverse is called mixed.
    QTest::newRow("medley, then its reverse")
        << "im_25m_100_and_reverse.fit" << "25 m"
        << QStringList{"2024/08/20 Individual Medley 100m 1'15\"25", "2024/08/20 Mixed 100m 1'15\"10"};
    QTest::newRow("compressed times") << "butterfly_25m_4x50_compressed_times.fit" << "25 m"
                                      << QStringList{"2024/02/02 Butterfly 50m 33\"22", "2024/02/02 Butterfly 50m 34\"00",
                                                     "2024/02/02 Butterfly 50m 34\"55", "2024/02/02 Butterfly 50m 33\"65"};
  }

  void intervalsOfEachFile() {
    QFETCH(QString, file);
    QFETCH(QString, pool);
    QFETCH(QStringList, intervals);
    FitImportState state;
    load(state, fixture(file));
    QCOMPARE(state.problem(), QString());
    QCOMPARE(state.fileName(), file);
    QCOMPARE(state.poolText(), pool);
    QCOMPARE(intervalsOf(state), intervals);
    // A file of one interval shows its lengths at once.
    QCOMPARE(state.intervalIndex(), intervals.size() == 1 ? 0 : -1);
  }

  // Files shaped oddly, or to cost the most: every length in one interval at most, each
  // interval in its own session's pool, a day only where the file gives one. "lengths" are
  // those of the first interval.
  void oddFiles_data() {
    QTest::addColumn<std::shared_ptr<fit::PoolSwim>>("swim");
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QStringList>("intervals");
    QTest::addColumn<QStringList>("lengths");
    const auto swimOf = [](std::vector<fit::Session> sessions, std::vector<fit::Lap> laps, std::vector<fit::Length> lengths) {
      return std::make_shared<fit::PoolSwim>(
          fit::PoolSwim{.sessions = std::move(sessions), .laps = std::move(laps), .lengths = std::move(lengths)});
    };
    // What lengthsOf gives for freestyle(4, ...): four equal lengths, none of them marked.
    const QStringList fourLengths(4, "25\"00 15 Freestyle");

    // Together the laps claim 1200 lengths where the file has four. Since a length belongs to one
    // interval at most, a single lap gets all four and the other 299 give no interval.
    std::vector<fit::Lap> sameLengths(300, fit::Lap{.startTime = fit::FitTime{kMorning}, .firstLengthIndex = 0, .numLengths = 4});
    QTest::newRow("300 laps naming the same four lengths")
        << swimOf({poolSession(25)}, sameLengths, freestyle(4, kMorning)) << "25 m"
        << QStringList{"2024/05/13 Freestyle 100m 1'40\"00"} << fourLengths;

    std::vector<fit::Length> sixLengths = freestyle(6, kMorning);
    // The lengths start at 0, 25, 50, 75, 100 and 125 s. The first lap is cut from 100 s to 50 s,
    // where the second starts, and keeps two lengths (50 m); the second has the other four (100
    // m). No length is counted twice.
    QTest::newRow("laps overlapping in time: each ends where the next starts")
        << swimOf({poolSession(25)}, {runningLap(kMorning, kMorning + 100), runningLap(kMorning + 50, kMorning + 150)},
                  sixLengths)
        << "25 m" << QStringList{"2024/05/13 Freestyle 50m 50\"00", "2024/05/13 Freestyle 100m 1'40\"00"}
        << QStringList(2, "25\"00 15 Freestyle");

    std::vector<fit::Length> twoPools = freestyle(4, kMorning);
    for (const fit::Length& length : freestyle(2, kMorning + 2000)) twoPools.push_back(length);
    // The second swim is two lengths of 50 m, so it also makes 100 m, but in 50 s. With the first
    // session's pool it would come out as 50 m.
    QTest::newRow("two sessions, each with its pool")
        << swimOf({poolSession(25, kMorning, kMorning + 1000), poolSession(50, kMorning + 2000, kMorning + 3000)},
                  {runningLap(kMorning, kMorning + 100), runningLap(kMorning + 2000, kMorning + 2050)}, twoPools)
        << "25 m / 50 m" << QStringList{"2024/05/13 Freestyle 100m 1'40\"00", "2024/05/13 Freestyle 100m 50\"00"}
        << fourLengths;

    // Read as a date, 1000 s would lie within the first hour of FIT's own calendar. The interval
    // is still shown with its distance and time, only without a day.
    QTest::newRow("times counted from the device's start: no day")
        << swimOf({poolSession(25, 1000, 5000)}, {runningLap(1000, 1100)}, freestyle(4, 1000)) << "25 m"
        << QStringList{" Freestyle 100m 1'40\"00"} << fourLengths;

    std::vector<fit::Length> impossible = freestyle(4, kMorning);
    impossible[1].totalElapsedTime = 0;
    impossible[2].totalElapsedTime = 100'000;  // more than a day: kept at a day
    impossible[3].swimStroke = fit::SwimStroke::drill;
    impossible[3].totalStrokes = 0;
    // The total is 25 + 0 + 86 400 + 25 = 86 450 s, or 1440'50"00, with the third length cut to a
    // day. The two impossible times are marked as such, and the two normal lengths are not called
    // slower or faster because of them. A drill's 0 strokes count as unknown and get no mark.
    QTest::newRow("no time, a day, a drill's count of 0")
        << swimOf({poolSession(25)}, {runningLap(kMorning, kMorning + 100)}, impossible) << "25 m"
        << QStringList{"2024/05/13 Mixed 100m 1440'50\"00 ?"}
        << QStringList{"25\"00 15 Freestyle", "00\"00 15 Freestyle ! time", "1440'00\"00 15 Freestyle ! time",
                       "25\"00 – Drill"};
  }

  void oddFiles() {
    QFETCH(std::shared_ptr<fit::PoolSwim>, swim);
    QFETCH(QString, pool);
    QFETCH(QStringList, intervals);
    QFETCH(QStringList, lengths);
    FitImportState state;
    load(state, written(folder_, "odd.fit", fit::test::writePoolSwim(*swim, {})));
    QCOMPARE(state.problem(), QString());
    QCOMPARE(state.poolText(), pool);
    QCOMPARE(intervalsOf(state), intervals);
    // Files with several intervals open with none chosen and so without lengths; the first has to
    // be picked before they can be compared.
    state.setIntervalIndex(0);
    QCOMPARE(lengthsOf(state), lengths);
  }

  // The day where the swim took place comes from the file's offset only when some place on
  // Earth has it; otherwise from the computer's zone. Without a day the form keeps its own.
  void theDayOfASwim_data() {
    QTest::addColumn<std::int64_t>("offset");  // local time minus UTC in the file, s
    QTest::addColumn<std::uint32_t>("start");
    QTest::addColumn<QString>("date");
    // The expected day is worked out in the zone of the machine that runs the test, so the rows
    // hold wherever that is.
    const auto computers = [](std::uint32_t start) {
      return QDateTime::fromSecsSinceEpoch(fit::FitTime{start}.utc().time_since_epoch().count(), Qt::LocalTime)
          .date()
          .toString("yyyy/MM/dd");
    };
    // The swim starts at 19:00 UTC on 13 May, which is 04:00 on the 14th in Tokyo, so taking the
    // UTC day would fail here.
    QTest::newRow("Tokyo") << std::int64_t{9 * 3600} << kMorning + 10 * 3600 << "2024/05/14";
    QTest::newRow("Kiritimati, +14 h") << std::int64_t{14 * 3600} << kMorning + 10 * 3600 << "2024/05/14";
    // 09:00 UTC plus 15 h would be midnight, the start of 14 May. No real zone is that far ahead,
    // so the computer's own day is still the 13th and the row tells the two apart.
    QTest::newRow("+15 h: the computer's zone") << std::int64_t{15 * 3600} << kMorning << computers(kMorning);
    QTest::newRow("-15 h: the computer's zone") << std::int64_t{-15 * 3600} << kMorning << computers(kMorning);
    QTest::newRow("time since the device started: the form's day") << std::int64_t{0} << std::uint32_t{1000} << "2024/01/02";
  }

  void theDayOfASwim() {
    QFETCH(std::int64_t, offset);
    QFETCH(std::uint32_t, start);
    QFETCH(QString, date);
    // The file does not state its offset directly: it is the difference between the activity's
    // local time and its UTC time, both taken at the end of the swim. The sum is made in 64 bits,
    // so a negative offset works too.
    fit::PoolSwim swim{.sessions = {poolSession(25, start, start + 3600)},
                       .laps = {runningLap(start, start + 100)},
                       .lengths = freestyle(2, start),
                       .activity = fit::Activity{.timestamp = fit::FitTime{start + 3600},
                                                 .localTimestamp = std::uint32_t(start + 3600 + offset)}};
    test::StandInIdentity::attach(true, tokens_.source());
    DataAddPartState form(backend_);
    // A day that none of the files holds, so that a day kept by the form cannot be mistaken for
    // one taken from the file.
    form.pickDate(2024, 1, 2);
    FitImportState state;
    load(state, written(folder_, "day.fit", fit::test::writePoolSwim(swim, {})));
    state.use(&form);
    QCOMPARE(form.dateText(), date);
  }

  // What the reader refuses, and what the import cannot take, each with its message.
  void filesThatCannotBeImported_data() {
    QTest::addColumn<QUrl>("file");
    QTest::addColumn<QString>("message");
    QVERIFY(folder_.isValid());
    QTest::newRow("missing") << QUrl::fromLocalFile(folder_.filePath("missing.fit")) << texts().fit_error_unreadable();
    QFile text(folder_.filePath("notes.fit"));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("Swam 8 x 100 m this morning.\n") > 0);
    text.close();
    QTest::newRow("not FIT") << QUrl::fromLocalFile(text.fileName()) << texts().fit_error_not_fit();
    // One byte over the limit. Resizing gives the file its size without writing content, and the
    // message must be about the size although nothing in it is FIT.
    QFile large(folder_.filePath("video.fit"));
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(qint64(fit::kMaxFileSize) + 1));
    QTest::newRow("too large") << QUrl::fromLocalFile(large.fileName()) << texts().fit_error_too_large();
    QFile practice(kFixtures + "/practice_25m_8x100_missed_turn.fit");
    QVERIFY(practice.open(QIODevice::ReadOnly));
    QByteArray bytes = practice.readAll();
    // One bit flipped in the middle keeps the header and the size intact, so the file still looks
    // like complete FIT data and only its checksum no longer fits. The file is closed at the end
    // of this function, before any row runs.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
    QFile damaged(folder_.filePath("damaged.fit"));
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(bytes) == bytes.size());
    QTest::newRow("damaged") << QUrl::fromLocalFile(damaged.fileName()) << texts().fit_error_damaged();
    QTest::newRow("cut short") << fixture("truncated_practice.fit") << texts().fit_error_truncated();
    QTest::newRow("more lengths than a day holds")
        << written(folder_, "lengths.fit", fit::test::oneByteLengths(fit::kMaxLengths + 1)) << texts().fit_error_too_many();
    fit::test::FitWriter nextVersion;
    nextVersion.define(0, 0, {{0, 1, fit::test::kEnum}});
    nextVersion.data(0, {4});
    // The high half of the protocol byte is the major version, so 0x30 stands for 3.0. The file
    // holds one small message, and the answer must be about the version, not about a missing swim.
    QTest::newRow("a FIT version still to come")
        << written(folder_, "version.fit", nextVersion.file({.protocolVersion = 0x30})) << texts().fit_error_version();
    QTest::newRow("yards pool") << fixture("yards_25_2x100_breast.fit") << texts().fit_error_yards();
    QTest::newRow("33 1/3 m pool") << changedFixture(folder_, "race_50m_200_free.fit",
                                                     [](fit::PoolSwim& swim) { swim.sessions[0].poolLength = 33.33; })
                                   << texts().fit_error_pool_length();
    // The lengths stay in the file, so it is the kind of session alone that rules the swim out.
    QTest::newRow("open water") << changedFixture(folder_, "drill_25m.fit", [](fit::PoolSwim& swim) {
      swim.sessions[0].subSport = fit::SubSport::openWater;
    }) << texts().fit_error_no_pool_swim();
    // Idle lengths are rests. With no active length left there is nothing to import, and the
    // message is the same as for open water.
    QTest::newRow("only rests") << changedFixture(folder_, "extra_length_25m_100_free.fit", [](fit::PoolSwim& swim) {
      for (fit::Length& length : swim.lengths) length.lengthType = fit::LengthType::idle;
    }) << texts().fit_error_no_pool_swim();
  }

  void filesThatCannotBeImported() {
    QFETCH(QUrl, file);
    QFETCH(QString, message);
    FitImportState state;
    // Chosen while another file is read: the other one's swim never shows.
    state.setFile(fixture("race_50m_200_free.fit"));
    // The first file is a good one. Should its result arrive late and be accepted, the problem
    // would be empty and its interval would be listed.
    load(state, file);
    QCOMPARE(state.problem(), message);
    // An empty problem means success, so a message missing from the translations would otherwise
    // let a row pass without any error shown.
    QVERIFY(!message.isEmpty());
    // A refused file leaves nothing to choose from: no intervals, no chosen index (-1) and no
    // pool.
    QCOMPARE(state.intervals(), QVariantList());
    QCOMPARE(state.intervalIndex(), -1);
    QCOMPARE(state.poolText(), QString());
  }

  // The lengths marked in the chosen interval, after the corrections given.
  void lengthsAndTheirMarks_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("lengths");
    // The second length has about twice the time and twice the strokes of its neighbours, so it
    // gets both marks.
    QTest::newRow("missed turn") << "practice_25m_8x100_missed_turn.fit" << QStringList{"interval 3"}
                                 << QStringList{"20\"12 16 Freestyle", "43\"27 34 Freestyle ! slower strokes",
                                                "21\"53 17 Freestyle"};
    // 34 strokes split into 17 and 17, so each half gets 43.27 / 2 = 21.635 s, shown as 21"64.
    // Both are now like their neighbours and no mark is left.
    QTest::newRow("missed turn split: the time shared by the strokes")
        << "practice_25m_8x100_missed_turn.fit" << QStringList{"interval 3", "split 2"}
        << QStringList{"20\"12 16 Freestyle", "21\"64 17 Freestyle", "21\"64 17 Freestyle", "21\"53 17 Freestyle"};
    // A split is not refused where none was needed. The halves of 21.20 s and 18 strokes stand out
    // as too short, and the marks tell the swimmer so.
    QTest::newRow("a length swum alike split") << "practice_25m_8x100_missed_turn.fit"
                                               << QStringList{"interval 1", "split 4"}
                                               << QStringList{"19\"84 15 Freestyle", "21\"32 17 Freestyle",
                                                              "21\"71 17 Freestyle", "10\"60 9 Freestyle ! faster strokes",
                                                              "10\"60 9 Freestyle ! faster strokes"};
    QTest::newRow("extra turn") << "extra_length_25m_100_free.fit" << QStringList{}
                                << QStringList{"20\"40 16 Freestyle", "10\"10 8 Freestyle ! faster strokes",
                                               "11\"30 9 Freestyle ! faster strokes", "21\"04 17 Freestyle",
                                               "21\"40 17 Freestyle"};
    // Merging adds up both values: 10.10 + 11.30 = 21.40 s and 8 + 9 = 17 strokes.
    QTest::newRow("extra turn merged") << "extra_length_25m_100_free.fit" << QStringList{"merge 2"}
                                       << QStringList{"20\"40 16 Freestyle", "21\"40 17 Freestyle",
                                                      "21\"04 17 Freestyle", "21\"40 17 Freestyle"};
    // "merge 5" names the last of five lengths and "merge 6" one past the end. Both must leave the
    // list as it was.
    QTest::newRow("the last length has no next") << "extra_length_25m_100_free.fit" << QStringList{"merge 5", "merge 6"}
                                                 << QStringList{"20\"40 16 Freestyle", "10\"10 8 Freestyle ! faster strokes",
                                                                "11\"30 9 Freestyle ! faster strokes", "21\"04 17 Freestyle",
                                                                "21\"40 17 Freestyle"};
    // 17 strokes become 9 and 8, and the time follows them: 28.41 x 9 / 17 = 15.04 s, which leaves
    // 13.37 s.
    QTest::newRow("an odd count split: the first half takes the odd stroke")
        << "race_50m_200_free.fit" << QStringList{"split 1"}
        << QStringList{"15\"04 9 Freestyle ! faster strokes", "13\"37 8 Freestyle ! faster strokes", "29\"87 19 Freestyle",
                       "30\"22 20 Freestyle", "29\"35 21 Freestyle"};
    QTest::newRow("drill without strokes") << "drill_25m.fit" << QStringList{"interval 1"}
                                           << QStringList{"31\"20 – Drill", "32\"85 – Drill"};
    // Without strokes to share the time by, each half gets 31.20 / 2 = 15.60 s. Marks are worked
    // out anew after a correction: beside two lengths of 15.60 s the untouched 32.85 s now counts
    // as slow.
    QTest::newRow("drill split in halves") << "drill_25m.fit" << QStringList{"interval 1", "split 1"}
                                           << QStringList{"15\"60 – Drill", "15\"60 – Drill", "32\"85 – Drill ! slower"};
    QTest::newRow("no strokes and no drill") << "drill_25m.fit" << QStringList{"interval 1", "stroke 2 freestyle"}
                                             << QStringList{"31\"20 – Drill", "32\"85 – Freestyle ! none"};
    // The merged length keeps the stroke of the first one, here drill, and its time is 31.20 +
    // 32.85 = 64.05 s. Its strokes stay unknown, which a drill is not marked for.
    QTest::newRow("strokes unknown when merged with none")
        << "drill_25m.fit" << QStringList{"interval 1", "stroke 2 freestyle", "merge 1"}
        << QStringList{"1'04\"05 – Drill"};
    QTest::newRow("a medley: strokes compared within a stroke")
        << "im_25m_100_and_reverse.fit" << QStringList{"interval 1"}
        << QStringList{"16\"20 11 Butterfly", "19\"05 14 Backstroke", "22\"40 9 Breaststroke", "17\"60 15 Freestyle"};
    // 9 strokes split into 5 and 4, and 22.40 s into 12.44 and 9.96. Times are compared across the
    // whole interval, so the shorter half is marked faster, but its 4 strokes are not measured
    // against the 15 of freestyle.
    QTest::newRow("a medley's breaststroke split: its strokes not held against the freestyle's")
        << "im_25m_100_and_reverse.fit" << QStringList{"interval 1", "split 3"}
        << QStringList{"16\"20 11 Butterfly", "19\"05 14 Backstroke", "12\"44 5 Breaststroke",
                       "09\"96 4 Breaststroke ! faster", "17\"60 15 Freestyle"};
    QTest::newRow("compressed times") << "butterfly_25m_4x50_compressed_times.fit" << QStringList{"interval 4"}
                                      << QStringList{"16\"05 10 Butterfly", "17\"60 13 Butterfly"};
  }

  void lengthsAndTheirMarks() {
    QFETCH(QString, file);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, lengths);
    FitImportState state;
    load(state, fixture(file));
    correct(state, steps);
    QCOMPARE(lengthsOf(state), lengths);
  }

  // One undo stack for every interval: each undo steps back one correction, in the interval
  // it was made in, which is chosen again.
  void undoStepsBackAcrossIntervals() {
    FitImportState state;
    load(state, fixture("practice_25m_8x100_missed_turn.fit"));
    QVERIFY(!state.canUndo());
    correct(state, {"interval 3"});
    const QStringList third = lengthsOf(state);
    correct(state, {"split 2", "stroke 1 backstroke"});
    // Two corrections are on the stack now. The two snapshots let the later checks tell a state
    // with one of them undone from one with both undone.
    const QStringList thirdCorrected = lengthsOf(state);
    correct(state, {"interval 1"});
    const QStringList first = lengthsOf(state);
    correct(state, {"merge 1"});
    QVERIFY(state.canUndo());
    QCOMPARE(lengthsOf(state).size(), 3);

    // The merge was made in the interval still chosen, so undoing it must not announce a change of
    // interval.
    QSignalSpy chosen(&state, &FitImportState::intervalChanged);
    state.undo();
    QCOMPARE(lengthsOf(state), first);
    QCOMPARE(chosen.size(), 0);
    // Choosing an interval is not a correction and adds nothing to the stack. The next undo
    // therefore takes back the stroke set in the third interval and has to return there from the
    // eighth.
    correct(state, {"interval 8"});
    state.undo();
    QCOMPARE(state.intervalIndex(), 2);
    // Only the stroke is taken back: the first length reads as before the corrections, while the
    // rest still shows the split.
    QCOMPARE(lengthsOf(state), third.mid(0, 1) + thirdCorrected.mid(1));
    state.undo();
    QCOMPARE(lengthsOf(state), third);
    QVERIFY(!state.canUndo());
    // Undo with an empty stack must change nothing.
    state.undo();
    QCOMPARE(lengthsOf(state), third);
    // A change that changes nothing is no step.
    correct(state, {"stroke 1 freestyle", "merge 3"});
    // Length 1 is freestyle already, and length 3 is the last of three and has no next. An entry
    // for either would give the swimmer an undo with no visible effect.
    QVERIFY(!state.canUndo());
  }

  // "Use this swim": the form takes the interval's local day, its stroke and distance when it
  // offers them, and the elapsed time at every 50 m; every other row of its grid is emptied.
  void theFormFilled_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("style");  // the form had butterfly ("03") over 400 m
    QTest::addColumn<bool>("strokeLeft");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("metresLeft");  // the swim's metres when the form does not offer them
    // Elapsed times are summed first and rounded last: 20.12 + 21.635 = 41.755 s gives 0:41:76,
    // and all four lengths give 84.92 s. Adding the times as shown, with 21.64 twice, would end at
    // 84.93.
    QTest::newRow("missed turn split, the day after in UTC")
        << "practice_25m_8x100_missed_turn.fit" << QStringList{"interval 3", "split 2"} << "2024/05/14" << "01"
        << false << "100m" << QStringList{"0:41:76", "1:24:92"} << 0;
    // The first two lengths reach 50 m at 20.12 + 43.27 = 63.39 s. The end at 75 m is no multiple
    // of 50 m and gets no row, and the form keeps its 400 m since it does not offer 75.
    QTest::newRow("missed turn as recorded: 75 m") << "practice_25m_8x100_missed_turn.fit" << QStringList{"interval 3"}
                                                   << "2024/05/14" << "01" << false << "400m" << QStringList{"1:03:39"} << 75;
    QTest::newRow("a 50 m pool: a length per 50 m")
        << "race_50m_200_free.fit" << QStringList{} << "2024/06/15" << "01" << false << "200m"
        << QStringList{"0:28:41", "0:58:28", "1:28:50", "1:57:85"} << 0;
    QTest::newRow("medley, the day before in UTC") << "im_25m_100_and_reverse.fit" << QStringList{"interval 1"}
                                                   << "2024/08/20" << "05" << false << "100m"
                                                   << QStringList{"0:35:25", "1:15:25"} << 0;
    QTest::newRow("medley strokes out of order") << "im_25m_100_and_reverse.fit" << QStringList{"interval 2"}
                                                 << "2024/08/20" << "03" << true << "100m"
                                                 << QStringList{"0:38:70", "1:15:10"} << 0;
    // With backstroke as its last length the swim is no longer a medley, so the form keeps its
    // butterfly and notes it. The times do not depend on strokes and stay the same.
    QTest::newRow("a medley made mixed") << "im_25m_100_and_reverse.fit"
                                         << QStringList{"interval 1", "stroke 4 backstroke"} << "2024/08/20" << "03"
                                         << true << "100m" << QStringList{"0:35:25", "1:15:25"} << 0;
    QTest::newRow("drill") << "drill_25m.fit" << QStringList{"interval 1"} << "2024/03/09" << "03" << true << "50m"
                           << QStringList{"1:04:05"} << 0;
    QTest::newRow("backstroke set by hand") << "drill_25m.fit"
                                            << QStringList{"interval 2", "stroke 1 backstroke", "stroke 2 backstroke"}
                                            << "2024/03/09" << "02" << false << "50m" << QStringList{"0:41:20"} << 0;
    // The 50 m marks fall after lengths 2 and 4: 30.50 s and 62.84 s. The fifth length ends at 125
    // m, which has no row.
    QTest::newRow("an extra length: 125 m") << "extra_length_25m_100_free.fit" << QStringList{} << "2024/04/20" << "01"
                                            << false << "400m" << QStringList{"0:30:50", "1:02:84"} << 125;
    // Here the swim's own stroke is the "03" the form already had, so only strokeLeft being false
    // shows that it was taken over and not left.
    QTest::newRow("compressed times") << "butterfly_25m_4x50_compressed_times.fit" << QStringList{"interval 2"}
                                      << "2024/02/02" << "03" << false << "50m" << QStringList{"0:34:00"} << 0;
  }

  void theFormFilled() {
    QFETCH(QString, file);
    QFETCH(QStringList, steps);
    QFETCH(QString, date);
    QFETCH(QString, style);
    QFETCH(bool, strokeLeft);
    QFETCH(QString, distance);
    QFETCH(QStringList, rows);
    QFETCH(int, metresLeft);
    test::StandInIdentity::attach(true, tokens_.source());
    DataAddPartState form(backend_);
    form.setStyle("03");
    form.setDistance("400m");
    // Every row holds something before the import, so a row the swim does not reach shows up in
    // filledRows unless it is emptied.
    for (int lap = 0; lap < kLapRows; ++lap) form.setLapText(lap, DataAddPartState::Seconds, "59");
    form.fieldShown(0, DataAddPartState::Minutes);
    form.submit();  // an empty minutes field: marked
    // Makes sure there is a marked field to begin with; otherwise the check that no field is
    // marked after the import would prove nothing.
    QVERIFY(form.invalidFields()[0]);
    // Set up after the form was prepared, so it counts only what use() sends: one signal for the
    // whole grid, not one for each row.
    QSignalSpy filled(&form, &DataAddPartState::lapGridFilled);
    FitImportState state;
    load(state, fixture(file));
    correct(state, steps);
    state.use(&form);
    QCOMPARE(filled.size(), 1);
    QCOMPARE(form.dateText(), date);
    QCOMPARE(form.style(), style);
    QCOMPARE(form.strokeLeft(), strokeLeft);
    QCOMPARE(form.distance(), distance);
    // A metresLeft of 0 in the table means that the form took the distance. The metres are
    // compared only where it could not.
    QCOMPARE(form.distanceLeft(), metresLeft > 0);
    if (metresLeft) QCOMPARE(form.importedMetres(), metresLeft);
    QCOMPARE(filledRows(form), rows);
    QCOMPARE(form.invalidFields(), QList<bool>(kLapRows * 3, false));
    // The split times the page shows are those filled in.
    QStringList shown;
    // The expected line is built from the form's own fields, which ties the page's split times to
    // what was filled in. lapSeconds gives an optional that is read unchecked, which holds because
    // the rows expected here have all three parts.
    for (int lap = 0; lap < rows.size(); ++lap)
      shown << changeSecondToMinute(*lapSeconds({form.lapText(lap, 0), form.lapText(lap, 1), form.lapText(lap, 2)}));
    QCOMPARE(state.splitsText(), shown.join(QStringLiteral("  ")));
  }

  // The form's notes stay until the swimmer picks a stroke or a distance, whichever it is.
  void thePicksAnswerTheNotes() {
    test::StandInIdentity::attach(true, tokens_.source());
    DataAddPartState form(backend_);
    FitImportState state;
    load(state, fixture("practice_25m_8x100_missed_turn.fit"));
    // One drill among freestyle lengths makes the stroke mixed, and the unsplit turn leaves 75 m,
    // so the form can take neither and shows both notes.
    correct(state, {"interval 3", "stroke 1 drill"});
    state.use(&form);
    QVERIFY(form.strokeLeft() && form.distanceLeft());
    QCOMPARE(form.style(), "01");
    QCOMPARE(form.distance(), "50m");
    // The form holds "01" already. Picking it again must still clear the note, so the setter may
    // not stop early because the value is unchanged. The distance has its own note, which stays.
    form.setStyle("01");
    QVERIFY(!form.strokeLeft() && form.distanceLeft());
    form.setDistance("100m");
    QVERIFY(!form.distanceLeft());
  }
};

// No window is needed, only an event loop, which load() waits in while a file is read.
QTEST_GUILESS_MAIN(FitImportStateTest)
#include "tst_fit_import_state.moc"
