// SPDX-License-Identifier: GPL-3.0-or-later
#include "mirlo/key_value_store.h"

#include <QtTest/QtTest>

#include <qcoro/qcorotask.h>

using BoolRead = mirlo::KeyValueStore::BoolRead;

namespace {
// Blocks until the task has ended and returns its result. QCoro::waitFor runs a nested event loop
// while the task is pending, so the slots can stay ordinary functions.
template <typename T>
T run(QCoro::Task<T> task) {
  return QCoro::waitFor(std::move(task));
}
}  // namespace

class KeyValueStoreTest : public QObject {
  Q_OBJECT
private slots:
  void readsWhatWasWrittenAcrossInstances() {
    QTemporaryDir dir;
    const QString path = dir.filePath("store.ini");
    {
      mirlo::SettingsKeyValueStore store(path);
      QVERIFY(run(store.open()));
      QCOMPARE(run(store.readBool("consent")), BoolRead::Absent);
      QVERIFY(run(store.writeBool("consent", true)));
    }
    // The first store was destroyed at the end of the block above, so the True read below cannot
    // come from that object's own members.
    mirlo::SettingsKeyValueStore reopened(path);
    QVERIFY(run(reopened.open()));
    QCOMPARE(run(reopened.readBool("consent")), BoolRead::True);
    QVERIFY(run(reopened.clear()));
    QCOMPARE(run(reopened.readBool("consent")), BoolRead::Absent);
  }

  void classifiesStoredValues_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<BoolRead>("expected");
    QTest::newRow("true") << QByteArray("[General]\nconsent=true\n") << BoolRead::True;
    QTest::newRow("false") << QByteArray("[General]\nconsent=false\n") << BoolRead::False;
    // A number is not converted: consent=1 has to come back as NotABool, not True.
    QTest::newRow("number") << QByteArray("[General]\nconsent=1\n") << BoolRead::NotABool;
    QTest::newRow("text") << QByteArray("[General]\nconsent=yes please\n") << BoolRead::NotABool;
    QTest::newRow("list") << QByteArray("[General]\nconsent=a, b\n") << BoolRead::NotABool;
    // Absent, not Unreadable: the path holds an ordinary file, it just yields no consent key.
    QTest::newRow("garbage file") << QByteArray("\x01\xff[[[=\n\n=") << BoolRead::Absent;
  }
  void classifiesStoredValues() {
    QFETCH(QByteArray, content);
    QFETCH(BoolRead, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("store.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes QFile's buffer. Without it the store could open a file that is still empty,
    // and the "true" row would read Absent.
    file.close();
    mirlo::SettingsKeyValueStore store(path);
    // The result of open() is left unchecked, so a row fixes only what readBool() reports
    // afterwards.
    run(store.open());
    QCOMPARE(run(store.readBool("consent")), expected);
  }

  void aStoreThatCannotBeOpenedSaysSo() {
    QTemporaryDir dir;
    // A folder where the file should be: neither root nor anyone else can read it as a file.
    QVERIFY(QDir(dir.path()).mkpath("store.ini/inner"));
    mirlo::SettingsKeyValueStore store(dir.filePath("store.ini"));
    QVERIFY(!run(store.open()));
    // A failed open must stay distinguishable from a missing key, which reads Absent.
    QCOMPARE(run(store.readBool("consent")), BoolRead::Unreadable);
  }
};

QTEST_GUILESS_MAIN(KeyValueStoreTest)
#include "test_key_value_store.moc"
