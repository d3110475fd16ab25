// SPDX-License-Identifier: GPL-3.0-or-later
// A database of its own in the private PostgreSQL cluster that the test fixture started
// (postgres_cluster.sh; its folder in MIRLO_TEST_POSTGRES), dropped again when done.
#pragma once

#include <QtCore/QString>

namespace mirlo::testing {

class PostgresDatabase {
public:
  PostgresDatabase() = default;
  ~PostgresDatabase() { drop(); }
  PostgresDatabase(const PostgresDatabase&) = delete;
  PostgresDatabase& operator=(const PostgresDatabase&) = delete;

  // Whether the fixture named a cluster at all (otherwise the test runs without one).
  static bool requested();
  // Creates (afresh) the database name. False with message set to why: skipped says whether
  // the fixture could not start a cluster, which is a reason to skip rather than to fail.
  bool create(const QString& name, QString& message, bool& skipped);
  // The libpq connection string for the service's --postgres.
  QString connection() const { return connection_; }
  void drop();

private:
  QString admin_;
  QString name_;
  QString connection_;
};

}  // namespace mirlo::testing
