// SPDX-License-Identifier: GPL-3.0-or-later
// The reader's refusals of what it cannot read, its reading of files, and round trips of the
// fixtures through our test writer in every way a watch may write them.
#include "pool_swim_writer.h"

#include <mirlo/fit/reader.h>
#include <mirlo/testing/test_path.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <fstream>

using namespace mirlo::fit;
using Reason = Refusal::Reason;
using Bytes = std::vector<std::uint8_t>;
using mirlo::fit::test::FitWriter;
using mirlo::fit::test::WriteOptions;

// Feeds byte vectors to the reader and compares what comes back with an expected refusal or swim.
// The bytes come from fixture files, from fixtures damaged at a chosen place, or from the test
// writers, which frame even broken records with valid CRCs so that the reader gets as far as the
// records. Round trips read a fixture, write the swim again in many ways and read that back. Most
// tests come in pairs, where a _data slot fills a table and the slot of the same name runs once
// for each row. The table's columns need the metatypes declared here.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(PoolSwim)
Q_DECLARE_METATYPE(Reason)
Q_DECLARE_METATYPE(WriteOptions)
Q_DECLARE_METATYPE(std::optional<Activity>)
Q_DECLARE_METATYPE(std::optional<std::chrono::seconds>)

namespace {

const QDir kFixtures(mirlo::testing::testPath("MIRLO_FIT_FIXTURES"));
// The fixtures that must read as a swim and go through the round trips; the truncated one is left
// out because it is refused.
const QStringList kSwims{"race_50m_200_free.fit",       "practice_25m_8x100_missed_turn.fit",
                         "yards_25_2x100_breast.fit",    "extra_length_25m_100_free.fit",
                         "drill_25m.fit",                "butterfly_25m_4x50_compressed_times.fit"};

// Aborts the run when a fixture is missing. QVERIFY would not do here, since it returns without a
// value.
Bytes fixture(const QString& name) {
  QFile file(kFixtures.filePath(name));
  if (!file.open(QIODevice::ReadOnly)) qFatal("no fixture %s", qPrintable(name));
  const QByteArray bytes = file.readAll();
  return Bytes(bytes.begin(), bytes.end());
}

// Changes one bit of a copy, which a CRC over that byte is sure to notice. An offset past the end
// throws.
Bytes flipped(Bytes bytes, std::size_t at) {
  bytes.at(at) ^= 0x10;
  return bytes;
}

// Lets the caller write records and frames them with correct sizes and CRCs, so that a refusal
// comes from the records or the header options and not from a checksum.
Bytes records(const std::function<void(FitWriter&)>& write, FitWriter::Header header = {}) {
  FitWriter writer;
  write(writer);
  return writer.file(header);
}

Bytes noRecords(FitWriter::Header header) { return FitWriter{}.file(header); }

Bytes chained(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// A record at `last`, then a length under a compressed-timestamp header.
Bytes compressedLengthAfter(std::uint32_t last, std::uint8_t offset) {
  using mirlo::fit::test::kUint32;
  // The second definition has no fields, so the length's time can come only from its header,
  // counted from the record's.
  return records([&](FitWriter& fit) {
    fit.define(0, 20, {{253, 4, kUint32}});
    fit.data(0, {last});
    fit.define(1, 101, {});
    fit.compressedData(1, offset, {});
  });
}

// A file_id, a length and an activity whose date_time fields are all of that base type.
Bytes timesAs(std::uint8_t baseType, std::uint8_t size, std::uint64_t value) {
  // The three messages hold nothing but times, so a type the reader does not take for a time
  // leaves them present but empty.
  return records([&](FitWriter& fit) {
    fit.define(0, 0, {{4, size, baseType}});
    fit.data(0, {value});
    fit.define(1, 101, {{253, size, baseType}, {2, size, baseType}});
    fit.data(1, {value, value});
    fit.define(2, 34, {{5, size, baseType}});
    fit.data(2, {value});
  });
}

// For fixtures that have to be readable: a refusal ends the whole run with its message.
PoolSwim swimOf(const ReadResult& read) {
  if (const auto* refusal = std::get_if<Refusal>(&read)) qFatal("refused: %s", refusal->message.c_str());
  return std::get<PoolSwim>(read);
}

// What a check that expects a swim says when the file was refused.
std::string why(const ReadResult& read) {
  const auto* refusal = std::get_if<Refusal>(&read);
  return refusal ? refusal->message : std::string("read");
}

}  // namespace

// Qt Test runs the private slots as tests, apart from those ending in _data, which only supply
// rows. The tests share no state beyond the fixtures, so they may run in any order or alone.
class FitReaderTest : public QObject {
  Q_OBJECT

private slots:
  // Each row is a file and the one reason it must be refused for. Where a file has more than one
  // fault, the row also fixes which check comes first.
  void refusals_data() {
    using mirlo::fit::test::kUint16;
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<Reason>("reason");
    const Bytes race = fixture("race_50m_200_free.fit");
    const std::string text = "Monday: 8 x 100 free, 20 s rest";

    QTest::newRow("empty") << Bytes{} << Reason::notFit;
    QTest::newRow("a text file") << Bytes(text.begin(), text.end()) << Reason::notFit;
    // The zeros are no FIT file either, so this row also holds the size check to come before a
    // look at the content.
    QTest::newRow("over 16 MiB") << Bytes(kMaxFileSize + 1, 0) << Reason::tooLarge;
    // Bytes 12 and 13 of a 14-byte header hold its own CRC.
    QTest::newRow("header's CRC wrong") << flipped(race, 12) << Reason::headerChecksum;
    // Byte 4 is the lowest of the data size. The header's CRC covers it, so the damage must show
    // there and not as a file of the wrong length.
    QTest::newRow("header's data size wrong") << flipped(race, 4) << Reason::headerChecksum;
    QTest::newRow("a byte of a length wrong") << flipped(race, race.size() / 2) << Reason::fileChecksum;
    QTest::newRow("file's CRC wrong") << flipped(race, race.size() - 1) << Reason::fileChecksum;
    // One byte short of the 14-byte header.
    QTest::newRow("cut in the header") << Bytes(race.begin(), race.begin() + 13) << Reason::truncated;
    QTest::newRow("cut short (fixture)") << fixture("truncated_practice.fit") << Reason::truncated;
    QTest::newRow("cut before its CRC") << Bytes(race.begin(), race.end() - 1) << Reason::truncated;
    Bytes longer = race;
    longer.push_back(0);
    QTest::newRow("a byte after the end") << longer << Reason::trailingData;

    QTest::newRow("field larger than the message") << records([](FitWriter& fit) {
      // The definition promises 200 bytes, but the file's records end after two.
      fit.define(0, 101, {{5, 200, kUint16}});
      fit.raw({0x00, 0x10, 0x00});
    }) << Reason::malformed;
    QTest::newRow("data before any definition") << records([](FitWriter& fit) {
      // 0x03 is a plain data header for local type 3.
      fit.raw({0x03, 0x10, 0x00});
    }) << Reason::malformed;
    QTest::newRow("data of another local type") << records([](FitWriter& fit) {
      fit.define(0, 101, {{5, 2, kUint16}});
      fit.raw({0x01, 0x10, 0x00});
    }) << Reason::malformed;
    QTest::newRow("compressed time of an undefined type") << records([](FitWriter& fit) {
      fit.define(0, 101, {{5, 2, kUint16}});
      // 0xA5 is 1 01 00101 in bits: a compressed-timestamp header, local type 1, time offset 5.
      // Only type 0 is defined.
      fit.raw({0xA5, 0x10, 0x00});
    }) << Reason::malformed;
    // Two fields are announced, and the bytes end before the first one's base type.
    QTest::newRow("definition cut off") << records([](FitWriter& fit) { fit.raw({0x40, 0, 0, 101, 0, 2, 5, 2}); })
                                        << Reason::malformed;
    QTest::newRow("developer fields cut off") << records([](FitWriter& fit) {
      // 0x60 announces developer fields. The one normal field is complete; of the two developer
      // fields, the first lacks its third byte.
      fit.raw({0x60, 0, 0, 101, 0, 1, 5, 2, 0x84, 2, 0, 4});
    }) << Reason::malformed;
    QTest::newRow("unknown base type") << records([](FitWriter& fit) { fit.define(0, 101, {{5, 2, 0x91}}); })
                                       << Reason::malformed;
    // The third byte gives the byte order, where 0 is little-endian and 1 big-endian; 2 is
    // neither.
    QTest::newRow("unknown byte order") << records([](FitWriter& fit) { fit.raw({0x40, 0, 2, 101, 0, 0}); })
                                        << Reason::malformed;

    Bytes shortHeader = race;
    // The header's CRC no longer matches either, so the size must be judged before the checksum.
    shortHeader[0] = 11;
    QTest::newRow("an 11-byte header") << shortHeader << Reason::notFit;
    // The high four bits are the major version and the low four the minor: 0x30 is 3.0 and 0xF1 is
    // 15.1.
    for (const std::uint8_t version : {0x30, 0xF1})
      QTest::addRow("protocol version %d.%d", version >> 4, version & 0x0F)
          << noRecords({.protocolVersion = version}) << Reason::unknownVersion;

    // A second FIT file after the first, damaged as a first may be.
    const Bytes drill = fixture("drill_25m.fit");
    QTest::newRow("second file's header CRC wrong") << chained(race, flipped(drill, 12)) << Reason::headerChecksum;
    QTest::newRow("second file's CRC wrong") << chained(race, flipped(drill, drill.size() - 1)) << Reason::fileChecksum;
    QTest::newRow("second file cut short") << chained(race, Bytes(drill.begin(), drill.end() - 1)) << Reason::truncated;
    QTest::newRow("second file of version 3.0") << chained(race, noRecords({.protocolVersion = 0x30}))
                                                << Reason::unknownVersion;
    // The first file defines local type 0 and the second uses it without a definition: definitions
    // must not carry over from file to file.
    QTest::newRow("second file's data of a type the first defined") << chained(records([](FitWriter& fit) {
      fit.define(0, 101, {{5, 2, kUint16}});
    }), records([](FitWriter& fit) { fit.raw({0x00, 0x10, 0x00}); })) << Reason::malformed;
    QTest::newRow("a byte after the second file") << chained(chained(race, drill), {0}) << Reason::trailingData;
  }

  // Refusals in a second file name the byte of the whole file.
  void refusalNamesItsByte_data() {
    // The text to be found ends in a space where a number comes last, so that a longer number with
    // the same first digits does not pass.
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<QString>("mentioned");
    const Bytes race = fixture("race_50m_200_free.fit");
    const QString second = QString::number(race.size());
    QTest::newRow("second file's records") << chained(race, records([](FitWriter& fit) { fit.raw({0x03}); }))
                                           << QStringLiteral("a data message at byte %1 ").arg(race.size() + 14);
    // The second file's header takes 14 bytes, so its first record, the stray 0x03, is at the
    // first file's size plus 14.
    QTest::newRow("second file's header") << chained(race, noRecords({.protocolVersion = 0x30}))
                                          << "the FIT file at byte " + second + " is of FIT protocol version 3.0";
    QTest::newRow("bytes after the files") << chained(race, {0, 0, 0}) << "3 bytes from byte " + second + " ";
  }

  void refusalNamesItsByte() {
    QFETCH(Bytes, bytes);
    QFETCH(QString, mentioned);
    const std::string message = why(readPoolSwim(bytes));
    QVERIFY2(QString::fromStdString(message).contains(mentioned), message.c_str());
  }

  // A file of one more session, lap or length message than its cap is refused, and its reading
  // stops there: a record after it that cannot be read is never reached.
  void caps_data() {
    QTest::addColumn<quint16>("global");
    QTest::addColumn<int>("cap");
    QTest::addColumn<QString>("kind");
    QTest::newRow("sessions") << quint16{18} << static_cast<int>(kMaxSessions) << "session";
    QTest::newRow("laps") << quint16{19} << static_cast<int>(kMaxLaps) << "lap";
    QTest::newRow("lengths") << quint16{101} << static_cast<int>(kMaxLengths) << "length";
  }

  void caps() {
    QFETCH(quint16, global);
    QFETCH(int, cap);
    QFETCH(QString, kind);
    // The definition has no fields, so each message is a single header byte and a file at the cap
    // stays small.
    const auto file = [global](int messages, std::initializer_list<std::uint8_t> after) {
      return records([&](FitWriter& fit) {
        fit.define(0, global, {});
        for (int i = 0; i < messages; ++i) fit.data(0, {});
        fit.raw(after);
      });
    };
    const ReadResult atCap = readPoolSwim(file(cap, {}));
    QVERIFY2(std::holds_alternative<PoolSwim>(atCap), why(atCap).c_str());
    const PoolSwim& swim = std::get<PoolSwim>(atCap);
    // Only one kind is written, so the other two lists are empty and the sum is the count of that
    // kind.
    QCOMPARE(swim.sessions.size() + swim.laps.size() + swim.lengths.size(), static_cast<std::size_t>(cap));
    // 0x0F is data of local type 15, which has no definition. Had the reader gone on to it, the
    // reason would be malformed and not tooManyMessages.
    const ReadResult past = readPoolSwim(file(cap + 1, {0x0F}));
    QVERIFY(std::holds_alternative<Refusal>(past));
    const Refusal& refusal = std::get<Refusal>(past);
    QCOMPARE(refusal.reason, Reason::tooManyMessages);
    const QString message = QString::fromStdString(refusal.message);
    QVERIFY2(message.contains(QString::number(cap)) && message.contains(kind + " messages"), qPrintable(message));
  }

  // Files our writer makes byte by byte, and the swim each must read as.
  void reads_data() {
    using namespace mirlo::fit::test;
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<PoolSwim>("swim");
    // Returns a function for records() that writes one length with this stroke count and nothing
    // else.
    const auto strokes = [](std::uint64_t count) {
      return [count](FitWriter& fit) {
        fit.define(0, 101, {{5, 2, kUint16}});
        fit.data(0, {count});
      };
    };
    const PoolSwim twelveStrokes{.lengths = {Length{.totalStrokes = 12}}};

    // The header's size is one byte, so 241 extra bytes make the largest header there can be: 14 +
    // 241 = 255.
    for (const std::uint8_t extra : {1, 241})
      QTest::addRow("a %d-byte header", 14 + extra) << records(strokes(12), {.extraBytes = extra}) << twelveStrokes;
    QTest::newRow("protocol version 1.0") << records(strokes(12), {.protocolVersion = 0x10}) << twelveStrokes;
    QTest::newRow("protocol version byte 0x02, as the maker's JavaScript encoder writes")
        << records(strokes(12), {.protocolVersion = 0x02}) << twelveStrokes;

    QTest::newRow("two fields of one number: the last") << records([](FitWriter& fit) {
      fit.define(0, 101, {{5, 2, kUint16}, {5, 2, kUint16}});
      fit.data(0, {7, 12});
    }) << twelveStrokes;
    // The text field replaces the number before it, so the length has no stroke count at all
    // rather than 12.
    QTest::newRow("the last field of a number is text") << records([](FitWriter& fit) {
      fit.define(0, 101, {{5, 2, kUint16}, {5, 1, kString}});
      fit.data(0, {12, 'x'});
    }) << PoolSwim{.lengths = {Length{}}};
    // Field 7 is the stroke, with 3 for butterfly. Were the old definition still in force, two
    // bytes would be expected.
    QTest::newRow("a type defined anew has only its new fields") << records([](FitWriter& fit) {
      fit.define(0, 101, {{5, 2, kUint16}});
      fit.define(0, 101, {{7, 1, kEnum}});
      fit.data(0, {3});
    }) << PoolSwim{.lengths = {Length{.swimStroke = SwimStroke::butterfly}}};

    const auto lengthAt = [](std::optional<std::uint32_t> time) {
      return PoolSwim{.lengths = {Length{.timestamp = time ? std::optional(FitTime{*time}) : std::nullopt}}};
    };
    // 100 is 96 + 4. The offset 9 is not below 4, so it falls in the same 32 s: 96 + 9 = 105.
    QTest::newRow("compressed time, same 32 s") << compressedLengthAfter(100, 9) << lengthAt(105);
    // The offset 2 is below 4, so the five bits have rolled over once: 128 + 2 = 130.
    QTest::newRow("compressed time, rolled over") << compressedLengthAfter(100, 2) << lengthAt(130);
    // The low five bits of the last time are 5, so 0x1E stays in the same 32 s and gives
    // 0xFFFFFFFE, one below the invalid value.
    QTest::newRow("compressed time, the last valid") << compressedLengthAfter(0xFFFF'FFE5, 0x1E)
                                                     << lengthAt(0xFFFF'FFFE);
    QTest::newRow("compressed time, the invalid value") << compressedLengthAfter(0xFFFF'FFE5, 0x1F)
                                                        << lengthAt(std::nullopt);
    // The low five bits are 16 and the offset is 15, so the time rolls over past the largest
    // 32-bit value. It must be dropped, not wrapped round to a small time.
    QTest::newRow("compressed time, past 32 bits") << compressedLengthAfter(0xFFFF'FFF0, 0x0F)
                                                   << lengthAt(std::nullopt);
    // The length's own timestamp is a uint16 and so no time. Its 7 must not hide the 105 that the
    // header gives.
    QTest::newRow("a timestamp field of another type: the header's time") << records([](FitWriter& fit) {
      fit.define(0, 20, {{253, 4, kUint32}});
      fit.data(0, {100});
      fit.define(1, 101, {{253, 2, kUint16}});
      fit.compressedData(1, 9, {7});
    }) << lengthAt(105);

    const FitTime at200{200};
    QTest::newRow("times as uint32z") << timesAs(kUint32z, 4, 200)
                                      << PoolSwim{.file = FileInfo{.timeCreated = at200},
                                                  .lengths = {Length{.timestamp = at200, .startTime = at200}},
                                                  .activity = Activity{.localTimestamp = 200}};
    // The messages themselves must still be there, with their time fields absent.
    const PoolSwim noTimes{.file = FileInfo{}, .lengths = {Length{}}, .activity = Activity{}};
    // The invalid value of uint32z is 0, yet a time of all bits set must count as absent in this
    // type too.
    QTest::newRow("times as uint32z at the invalid value") << timesAs(kUint32z, 4, 0xFFFF'FFFF) << noTimes;
    // 200 fits in each of these types, so it is the type alone that rules the value out.
    QTest::newRow("times as uint8") << timesAs(kUint8, 1, 200) << noTimes;
    QTest::newRow("times as uint16") << timesAs(kUint16, 2, 200) << noTimes;
    QTest::newRow("times as sint32") << timesAs(kSint32, 4, 200) << noTimes;
    QTest::newRow("times as uint64") << timesAs(kUint64, 8, 200) << noTimes;

    // Puts the number into file_id and activity and ten more than it into the stroke count, so the
    // result shows which file each part came from.
    const auto withProduct = [](std::uint64_t product) {
      return records([product](FitWriter& fit) {
        fit.define(0, 0, {{2, 2, kUint16}});
        fit.data(0, {product});
        fit.define(1, 101, {{5, 2, kUint16}});
        fit.data(1, {product + 10});
        fit.define(2, 34, {{1, 2, kUint16}});
        fit.data(2, {product});
      });
    };
    QTest::newRow("two chained files: file_id and activity of the first")
        << chained(withProduct(1), withProduct(2))
        << PoolSwim{.file = FileInfo{.product = 1},
                    .lengths = {Length{.totalStrokes = 11}, Length{.totalStrokes = 12}},
                    .activity = Activity{.numSessions = 1}};
    // The second file has no time before its compressed header. Its length must come without one
    // instead of counting on from the first file's 105.
    QTest::newRow("a chained file's compressed times count from its own")
        << chained(compressedLengthAfter(100, 9), records([](FitWriter& fit) {
             fit.define(1, 101, {});
             fit.compressedData(1, 9, {});
           }))
        << PoolSwim{.lengths = {Length{.timestamp = FitTime{105}}, Length{}}};

    // Sessions and laps only: each session names its first lap by index, and the second starts at
    // lap 2, after the two laps of the first.
    const PoolSwim twoPools{.sessions = {Session{.poolLength = 25, .numLaps = 2, .firstLapIndex = 0},
                                         Session{.poolLength = 50, .numLaps = 1, .firstLapIndex = 2}},
                            .laps = {Lap{.messageIndex = 0}, Lap{.messageIndex = 1}, Lap{.messageIndex = 2}}};
    QTest::newRow("two sessions, each with its first lap") << mirlo::fit::test::writePoolSwim(twoPools, {}) << twoPools;
  }

  // Compares the whole swim, so a field that should have stayed absent fails the row as much as a
  // wrong value does.
  void reads() {
    QFETCH(Bytes, bytes);
    QFETCH(PoolSwim, swim);
    const ReadResult read = readPoolSwim(bytes);
    QVERIFY2(std::holds_alternative<PoolSwim>(read), why(read).c_str());
    QVERIFY(std::get<PoolSwim>(read) == swim);
  }

  // The message goes to the log so that its wording can be read; only its reason and that it is
  // not empty are checked.
  void refusals() {
    QFETCH(Bytes, bytes);
    QFETCH(Reason, reason);
    const ReadResult read = readPoolSwim(bytes);
    QVERIFY(std::holds_alternative<Refusal>(read));
    const Refusal& refusal = std::get<Refusal>(read);
    qInfo("%s", refusal.message.c_str());
    QCOMPARE(refusal.reason, reason);
    QVERIFY(!refusal.message.empty());
  }

  void roundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<WriteOptions>("options");
    WriteOptions bigEndian;
    bigEndian.bigEndian.fill(true);
    WriteOptions sharedType;
    sharedType.localType.fill(1);  // defined anew at every change of message
    // Lengths one after the other, most of them less than 32 s apart.
    const WriteOptions compressed{.compressedLengthTimes = true};
    // Every kind in turn, records among them: the time that compressed headers count from moves.
    WriteOptions interleaved{.compressedLengthTimes = true, .recordTimes = {FitTime{0}, FitTime{1'000'000'000}}};
    // Counts up from 0 and takes the remainder: with three kinds waiting it picks 0, 1, 2, 0 and
    // so on. The count lives inside the function object, so each row's copy of the options has its
    // own.
    interleaved.pickNext = [turn = std::size_t{0}](std::size_t waiting) mutable { return turn++ % waiting; };
    // Each entry changes one thing, or a few that act together, so the row's name tells what
    // broke.
    const std::vector<std::pair<const char*, WriteOptions>> ways{
        {"as written", {}},
        {"big-endian", bigEndian},
        {"compressed times", compressed},
        {"interleaved", interleaved},
        {"developer fields", {.developerBytes = 3}},
        {"invalid values written", {.absentAsInvalid = true}},
        {"12-byte header", {.header = {.shortHeader = true}}},
        {"header without CRC", {.header = {.leaveOutHeaderCrc = true}}},
        {"one local type", sharedType},
        {"20-byte header", {.header = {.extraBytes = 6}}},
        {"protocol version 1.0", {.header = {.protocolVersion = 0x10}}},
        {"two files chained", {.chainAfter = 5}},
        {"two files chained, compressed times", {.compressedLengthTimes = true, .chainAfter = 5}},
    };
    // Every swim in every way: 6 swims and 13 ways make 78 rows.
    for (const QString& swim : kSwims)
      for (const auto& [way, options] : ways)
        QTest::addRow("%s, %s", qPrintable(swim), way) << swim << options;
  }

  void roundTrip() {
    QFETCH(QString, name);
    QFETCH(WriteOptions, options);
    // What the reader makes of the fixture is the measure here, not values written down by hand,
    // so this shows that both readings agree rather than that the first is right.
    const PoolSwim swim = swimOf(readPoolSwim(fixture(name)));
    // Without lengths, the options that act only on lengths would go untested.
    QVERIFY(!swim.lengths.empty());
    const ReadResult read = readPoolSwim(mirlo::fit::test::writePoolSwim(swim, options));
    QVERIFY2(std::holds_alternative<PoolSwim>(read), why(read).c_str());
    QVERIFY(std::get<PoolSwim>(read) == swim);
  }

  // Covers reading by path, where the file system can fail before there are any bytes to judge.
  void files() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto reason = [](const QString& path) {
      const ReadResult read = readPoolSwimFile(path.toStdString());
      // A file that was read gives no reason, so a comparison with an expected reason fails
      // instead of throwing.
      return std::holds_alternative<Refusal>(read) ? std::optional(std::get<Refusal>(read).reason) : std::nullopt;
    };
    QCOMPARE(reason(folder.filePath("missing.fit")), std::optional(Reason::unreadable));
    // A folder exists but is no file to read, and must be refused like a missing one.
    QCOMPARE(reason(folder.path()), std::optional(Reason::unreadable));
    // Sparse: refused by its size, before any of it is read.
    const QString huge = folder.filePath("huge.fit");
    // resize_file needs a file that exists, so an empty one is made first and then grown to 1 GiB.
    std::ofstream(huge.toStdString()).close();
    std::filesystem::resize_file(huge.toStdString(), 1024 * 1024 * 1024);
    QCOMPARE(reason(huge), std::optional(Reason::tooLarge));
    const QString race = kFixtures.filePath("race_50m_200_free.fit");
    // The same file by path and as bytes must give the same swim.
    QVERIFY(swimOf(readPoolSwimFile(race.toStdString())) == swimOf(readPoolSwim(fixture("race_50m_200_free.fit"))));
  }

  // The offset is local time minus UTC, both in seconds. Rows without a result are those where a
  // time is missing, is no date, or lies too far from the other.
  void localTimeOffset_data() {
    QTest::addColumn<std::optional<Activity>>("activity");
    QTest::addColumn<std::optional<std::chrono::seconds>>("offset");
    const FitTime noon{1'084'622'400};
    QTest::newRow("east") << std::optional(Activity{.timestamp = noon, .localTimestamp = noon.sinceFitEpoch + 32'400})
                          << std::optional(std::chrono::seconds{32'400});
    QTest::newRow("west") << std::optional(Activity{.timestamp = noon, .localTimestamp = noon.sinceFitEpoch - 18'000})
                          << std::optional(std::chrono::seconds{-18'000});
    QTest::newRow("no local time") << std::optional(Activity{.timestamp = noon})
                                   << std::optional<std::chrono::seconds>();
    QTest::newRow("no time") << std::optional(Activity{.localTimestamp = noon.sinceFitEpoch})
                             << std::optional<std::chrono::seconds>();
    QTest::newRow("no activity") << std::optional<Activity>() << std::optional<std::chrono::seconds>();
    // The activity at `utc`, with the local time that many seconds after it.
    const auto at = [](std::uint32_t utc, std::int64_t localMinusUtc) {
      return std::optional(Activity{.timestamp = FitTime{utc},
                                    .localTimestamp = static_cast<std::uint32_t>(utc + localMinusUtc)});
    };
    const std::optional<std::chrono::seconds> none;
    // 14 hours are 50,400 s: exactly that much is still an offset, and one second more, either
    // way, is not.
    QTest::newRow("14 h east") << at(noon.sinceFitEpoch, 50'400) << std::optional(std::chrono::seconds{50'400});
    QTest::newRow("past 14 h east") << at(noon.sinceFitEpoch, 50'401) << none;
    QTest::newRow("past 14 h west") << at(noon.sinceFitEpoch, -50'401) << none;
    // Below 0x10000000 a FIT time counts from the device's start.
    const std::uint32_t firstDate = 0x1000'0000;
    QTest::newRow("the first date") << at(firstDate, 3600) << std::optional(std::chrono::seconds{3600});
    // The time itself is the first date, so the local time an hour earlier falls below the limit.
    QTest::newRow("local time no date") << at(firstDate, -3600) << none;
    // The time is one second below the limit while the local time, 3601 s later, is a date: each
    // of the two must be checked.
    QTest::newRow("time no date") << at(firstDate - 1, 3601) << none;
  }

  void localTimeOffset() {
    QFETCH(std::optional<Activity>, activity);
    QFETCH(std::optional<std::chrono::seconds>, offset);
    // The extra parentheses keep the macro from splitting its arguments at a comma within the
    // braces.
    QCOMPARE((PoolSwim{.activity = activity}.localTimeOffset()), offset);
  }
};

// Runs the tests with a core application and no GUI. The moc output is included after it because
// the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(FitReaderTest)
#include "tst_fit_reader.moc"
