#pragma once
// The database of one test: a fresh SQLite file in the test's folder, or, when the environment
// says DURNHOLT_TEST_STORE=postgres (CTest runs every server test both ways), a fresh database
// on the throw-away PostgreSQL cluster that scripts/pg-cluster started for the test run.
#include <filesystem>
#include <string>

namespace dh::test {

class TestDatabase {
 public:
  explicit TestDatabase(const std::filesystem::path& folder);
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // True when the database is there; otherwise error() says why.
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // The server's --db value.
  const std::string& address() const { return address_; }
  bool postgres() const { return !postgresName_.empty(); }

  // Runs fixed SQL on the database directly (sqlite3 or psql semantics are not needed: the
  // tests use it to look at or age the schema). False when it failed.
  bool exec(const std::string& sql) const;

 private:
  std::string address_;
  std::string adminAddress_;
  std::string postgresName_;
  std::string error_;
};

// True when this test run is the PostgreSQL one.
bool testingPostgres();

}  // namespace dh::test
