// SPDX-License-Identifier: GPL-3.0-or-later
// Our reader against the maker's own decoder (@garmin/fitsdk, run by Node.js from fit/tool):
// every field that the reader gives, in every fixture, must be what the decoder reads; a file
// that the decoder finds damaged must be refused. Also: the committed fixtures are what the
// script in fit/tool writes now.
#include <mirlo/fit/reader.h>
#include <mirlo/testing/missing_piece.h>
#include <mirlo/testing/test_path.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <algorithm>
#include <utility>

using namespace mirlo::fit;

namespace {

// Turns our reader's result and the decoder's dump into JSON of one shape and looks for the first
// place where they differ. initTestCase runs dump.mjs once over the fixture folder and keeps its
// answer in sdk_, whose keys become the rows of everyFieldAsTheSdkReadsIt. Each row reads its
// fixture again with readPoolSwimFile, converts the swim through the json overloads and passes
// both trees to difference. fixturesAreWhatTheScriptWrites does not use sdk_: it runs the other
// script into a temporary folder and compares bytes.
const QString kFixtures = mirlo::testing::testPath("MIRLO_FIT_FIXTURES");
const QString kTool = mirlo::testing::testPath("MIRLO_FIT_TOOL");

// ---- Our reading in the dump's form ------------------------------------------------------

template <class T>
QJsonValue json(const std::optional<T>& value) {
  // An absent field is an explicit null, not a left-out key: difference tells the two apart, so
  // the dump has to write null too.
  if (!value) return QJsonValue::Null;
  // Every number becomes a double, the number type of JSON, so integer and fractional fields
  // compare alike.
  return static_cast<double>(*value);
}

QJsonValue json(const std::optional<FitTime>& time) {
  if (!time) return QJsonValue::Null;
  const auto seconds = time->utc().time_since_epoch().count();
  // Zero seconds gives "1970-01-01T00:00:00.000Z", the form of JavaScript's toISOString. The count
  // is taken as whole seconds, so the milliseconds are always 000.
  return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODateWithMs);
}

// An enumeration by the profile's name for it, or its number when the reader has no name.
template <class E>
QJsonValue json(const std::optional<E>& value, std::initializer_list<std::pair<E, const char*>> names) {
  if (!value) return QJsonValue::Null;
  for (const auto& [known, name] : names)
    if (known == *value) return QString::fromLatin1(name);
  // A value without a name here still takes part as its number. If the dump has a name for it,
  // string against number counts as a difference.
  return static_cast<double>(*value);
}

// Laps and lengths share this table. Being no template, this overload wins over the general one,
// which would give the bare number.
QJsonValue json(const std::optional<SwimStroke>& stroke) {
  return json(stroke, {{SwimStroke::freestyle, "freestyle"}, {SwimStroke::backstroke, "backstroke"},
                       {SwimStroke::breaststroke, "breaststroke"}, {SwimStroke::butterfly, "butterfly"},
                       {SwimStroke::drill, "drill"}, {SwimStroke::mixed, "mixed"}, {SwimStroke::im, "im"}});
}

// The keys in this and the following message overloads must be spelled as in the dump: a key that
// only one side has is reported as a difference.
QJsonObject json(const FileInfo& m) {
  return {{"type", json(m.type, {{FileType::activity, "activity"}})},
          {"manufacturer", json(m.manufacturer)},
          {"product", json(m.product)},
          {"serialNumber", json(m.serialNumber)},
          {"timeCreated", json(m.timeCreated)}};
}

QJsonObject json(const Session& m) {
  return {{"timestamp", json(m.timestamp)},
          {"startTime", json(m.startTime)},
          {"sport", json(m.sport, {{Sport::swimming, "swimming"}})},
          {"subSport", json(m.subSport, {{SubSport::lapSwimming, "lapSwimming"}, {SubSport::openWater, "openWater"}})},
          {"totalElapsedTime", json(m.totalElapsedTime)},
          {"totalTimerTime", json(m.totalTimerTime)},
          {"totalDistance", json(m.totalDistance)},
          {"poolLength", json(m.poolLength)},
          {"poolLengthUnit",
           json(m.poolLengthUnit, {{DisplayMeasure::metric, "metric"}, {DisplayMeasure::statute, "statute"}})},
          {"numLaps", json(m.numLaps)},
          {"firstLapIndex", json(m.firstLapIndex)},
          {"numActiveLengths", json(m.numActiveLengths)}};
}

QJsonObject json(const Lap& m) {
  return {{"messageIndex", json(m.messageIndex)},
          {"timestamp", json(m.timestamp)},
          {"startTime", json(m.startTime)},
          {"totalElapsedTime", json(m.totalElapsedTime)},
          {"totalTimerTime", json(m.totalTimerTime)},
          {"totalDistance", json(m.totalDistance)},
          {"totalCycles", json(m.totalCycles)},
          {"firstLengthIndex", json(m.firstLengthIndex)},
          {"numLengths", json(m.numLengths)},
          {"numActiveLengths", json(m.numActiveLengths)},
          {"swimStroke", json(m.swimStroke)}};
}

QJsonObject json(const Length& m) {
  return {{"messageIndex", json(m.messageIndex)},
          {"timestamp", json(m.timestamp)},
          {"startTime", json(m.startTime)},
          {"totalElapsedTime", json(m.totalElapsedTime)},
          {"totalTimerTime", json(m.totalTimerTime)},
          {"lengthType", json(m.lengthType, {{LengthType::idle, "idle"}, {LengthType::active, "active"}})},
          {"swimStroke", json(m.swimStroke)},
          {"totalStrokes", json(m.totalStrokes)}};
}

QJsonObject json(const Activity& m) {
  return {{"timestamp", json(m.timestamp)},
          {"localTimestamp", json(m.localTimestamp)},
          {"totalTimerTime", json(m.totalTimerTime)},
          {"numSessions", json(m.numSessions)}};
}

// The general template also accepts an optional of a class type, but its cast to double would not
// compile for a message. The constraint makes this overload the better match, and leaves numbers
// and enumerations to the other.
template <class T>
QJsonValue json(const std::optional<T>& message) requires std::is_class_v<T> {
  if (!message) return QJsonValue::Null;
  return json(*message);
}

template <class T>
QJsonArray json(const std::vector<T>& messages) {
  // File order is kept, since difference pairs the elements by position.
  QJsonArray all;
  for (const T& message : messages) all.append(json(message));
  return all;
}

QJsonObject json(const PoolSwim& swim) {
  return {{"file", json(swim.file)},
          {"sessions", json(swim.sessions)},
          {"laps", json(swim.laps)},
          {"lengths", json(swim.lengths)},
          {"activity", json(swim.activity)}};
}

// ---- Comparing ---------------------------------------------------------------------------

QString shown(const QJsonValue& value) {
  // A JSON document holds only an array or an object at its top, so the value is wrapped and the
  // brackets are cut off again: [12.5] becomes 12.5. A missing key goes into the array as null and
  // is printed so.
  return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

// The first difference, as "where: ours …, the SDK's …"; empty when there is none.
QString difference(const QJsonValue& ours, const QJsonValue& sdk, const QString& where) {
  if (ours.isObject() && sdk.isObject()) {
    // The keys of both sides are needed: with ours alone, a field that only the SDK gives would go
    // unnoticed.
    QStringList keys = ours.toObject().keys() + sdk.toObject().keys();
    keys.removeDuplicates();
    for (const QString& key : keys)
      if (auto found = difference(ours.toObject().value(key), sdk.toObject().value(key), where + "." + key);
          !found.isEmpty())
        return found;
    return {};
  }
  // Arrays of unequal length skip this branch and are reported whole below. Otherwise the path
  // grows with each step, as in "x.fit.laps[2].swimStroke".
  if (ours.isArray() && sdk.isArray() && ours.toArray().size() == sdk.toArray().size()) {
    for (qsizetype i = 0; i < ours.toArray().size(); ++i)
      if (auto found = difference(ours.toArray().at(i), sdk.toArray().at(i), QStringLiteral("%1[%2]").arg(where).arg(i));
          !found.isEmpty())
        return found;
    return {};
  }
  // Numbers must be exactly equal; there is no tolerance, so both sides have to apply scale and
  // offset with the same result.
  if (ours == sdk) return {};
  return QStringLiteral("%1: ours %2, the SDK's %3").arg(where, shown(ours), shown(sdk));
}

// Of a swim's messages, the fields that hold a value.
int valueCount(const QJsonObject& swim) {
  // On a list toObject gives an empty object, and on a single message toArray gives an empty
  // array, so each part is counted by just one of the two calls below. A file message with 4
  // values and two laps with 10 each make 24.
  const auto count = [](const QJsonValue& message) {
    const QJsonObject fields = message.toObject();
    return static_cast<int>(std::count_if(fields.begin(), fields.end(), [](const QJsonValue& v) { return !v.isNull(); }));
  };
  int values = 0;
  for (const QJsonValue& part : swim) {
    values += count(part);
    for (const QJsonValue& message : part.toArray()) values += count(message);
  }
  return values;
}

// Runs a script of fit/tool with Node.js; its standard output.
QByteArray runTool(const QString& script, const QStringList& arguments) {
  QProcess node;
  node.start(QStandardPaths::findExecutable(QStringLiteral("node")), QStringList{kTool + "/" + script} + arguments);
  // A process that cannot start also ends up here, as does one that takes over two minutes. qFatal
  // ends the whole test program, not just the current test.
  if (!node.waitForFinished(120'000) || node.exitStatus() != QProcess::NormalExit || node.exitCode() != 0)
    qFatal("%s failed: %s", qPrintable(script), node.readAllStandardError().constData());
  return node.readAllStandardOutput();
}

// What a check that expects a swim says when the file was refused.
std::string why(const ReadResult& read) {
  const auto* refusal = std::get_if<Refusal>(&read);
  return refusal ? refusal->message : std::string("read");
}

}  // namespace

// Qt Test calls initTestCase before the other slots and runs none of them when it fails, so they
// can rely on a filled sdk_.
class SdkAgreementTest : public QObject {
  Q_OBJECT

  QJsonObject sdk_;

private slots:
  void initTestCase() {
    // Both pieces are looked for before runTool is called, because a failure there would abort the
    // program.
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
      MIRLO_MISSING_PIECE("Node.js is not installed (scripts/install-deps.sh installs it)");
    if (!QFile::exists(kTool + "/node_modules/@garmin/fitsdk/package.json"))
      MIRLO_MISSING_PIECE("the FIT SDK is not installed in fit/tool (scripts/install-deps.sh installs it)");
    QJsonParseError error;
    sdk_ = QJsonDocument::fromJson(runTool(QStringLiteral("dump.mjs"), {kFixtures}), &error).object();
    // Text that does not parse leaves sdk_ empty, so the parse error is checked first to show the
    // real cause.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(!sdk_.isEmpty());
  }

  void everyFieldAsTheSdkReadsIt_data() {
    QTest::addColumn<QString>("fixture");
    // The rows come from the dump, so a fixture that the dump leaves out is not compared here.
    for (const QString& fixture : sdk_.keys()) QTest::newRow(qPrintable(fixture)) << fixture;
  }

  void everyFieldAsTheSdkReadsIt() {
    QFETCH(QString, fixture);
    // A copy, because take removes keys from it below. Were "intact" and "readFrom" left in,
    // difference would report them as fields that our reader lacks.
    QJsonObject sdk = sdk_.value(fixture).toObject();
    const ReadResult read = readPoolSwimFile(QDir(kFixtures).filePath(fixture).toStdString());
    // A missing "intact" reads as false, so the file then counts as damaged.
    if (!sdk.take(QStringLiteral("intact")).toBool()) {
      QVERIFY2(std::holds_alternative<Refusal>(read), "the SDK finds the file damaged; our reader took it");
      qInfo("%s: damaged for both: %s", qPrintable(fixture), why(read).c_str());
      return;
    }
    const QString readFrom = sdk.take(QStringLiteral("readFrom")).toString(fixture);
    // QVERIFY2 leaves the test on failure, so std::get below cannot meet a refusal.
    QVERIFY2(std::holds_alternative<PoolSwim>(read), why(read).c_str());
    // A fixture without lengths would show nothing.
    QVERIFY(!sdk.value(QStringLiteral("lengths")).toArray().isEmpty());
    const QString found = difference(json(std::get<PoolSwim>(read)), sdk, fixture);
    QVERIFY2(found.isEmpty(), qPrintable(found));
    qInfo("%s: all %d values equal to the SDK's reading of %s", qPrintable(fixture), valueCount(sdk),
          qPrintable(readFrom));
  }

  void fixturesAreWhatTheScriptWrites() {
    QTemporaryDir written;
    QVERIFY(written.isValid());
    runTool(QStringLiteral("write-fixtures.mjs"), {written.path()});
    const QStringList names = QDir(written.path()).entryList(QDir::Files, QDir::Name);
    // Both lists are sorted by name, so a fixture missing or left over on either side fails here,
    // before any contents are compared.
    QCOMPARE(QDir(kFixtures).entryList({QStringLiteral("*.fit")}, QDir::Files, QDir::Name), names);
    for (const QString& name : names) {
      QFile script(QDir(written.path()).filePath(name));
      QFile committed(QDir(kFixtures).filePath(name));
      // Opened without the Text flag, so the bytes are compared unchanged.
      QVERIFY(script.open(QIODevice::ReadOnly) && committed.open(QIODevice::ReadOnly));
      QVERIFY2(script.readAll() == committed.readAll(), qPrintable(name + " differs from what the script writes now"));
    }
  }
};

// Needs no display: only a QCoreApplication is created.
QTEST_GUILESS_MAIN(SdkAgreementTest)
#include "tst_sdk_agreement.moc"
