// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a text allocates nothing: screens read texts on every render.
//
// Counts heap allocations by standing in for the C library's malloc and realloc (which
// operator new and Qt's containers both end in) and passing on to glibc's own.
#include <mirlo/translations/strings.g.h>

#include <QtTest/QTest>

#include <cstddef>
#include <memory>

extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_realloc(void* pointer, std::size_t size);

namespace {
thread_local bool counting = false;
thread_local int allocations = 0;
}  // namespace

// Exported, so the libraries' calls reach them, whatever the build's default symbol visibility.
extern "C" __attribute__((visibility("default"))) void* malloc(std::size_t size) {
  if (counting)
    ++allocations;
  return __libc_malloc(size);
}

extern "C" __attribute__((visibility("default"))) void* realloc(void* pointer, std::size_t size) {
  if (counting)
    ++allocations;
  return __libc_realloc(pointer, size);
}

namespace {

// Allocations made while running read.
template <typename Read>
int allocationsDuring(Read read) {
  allocations = 0;
  counting = true;
  read();
  counting = false;
  return allocations;
}

}  // namespace

using mirlo::AppLocale;
using mirlo::Translations;

class CatalogueAllocationTest : public QObject {
  Q_OBJECT

private slots:
  void countsAllocations() {
    // Shows that the count sees what a copying text would do.
    QVERIFY(allocationsDuring([] { QString copied = QString::fromUtf8("allocated"); }) > 0);
  }

  void readingTextsAllocatesNothing() {
    for (const AppLocale locale : AppLocale::values) {
      const std::unique_ptr<Translations> catalogue = locale.build();
      qsizetype total = 0;
      const int counted = allocationsDuring([&] {
        total += catalogue->coming_1().size() + catalogue->check_terms_1().size() +
                 catalogue->detail_label_6().size();
        for (const QStringView key : Translations::textKeys) {
          const std::optional<mirlo::CatalogueEntry> entry = catalogue->lookup(key);
          total += std::get<QString>(*entry).size();
        }
      });
      QCOMPARE(counted, 0);
      QVERIFY(total > 0);
    }
  }
};

QTEST_GUILESS_MAIN(CatalogueAllocationTest)
#include "test_catalogue_allocation.moc"
