/*
 * Sets up one test's database and removes it again. For SQLite the constructor only settles a file
 * path; for PostgreSQL it reads the cluster's address from a file and creates a database there.
 * postgresName_ is set only once that has succeeded, so it tells exec() which library to use and
 * the destructor whether there is a database to drop.
 */
#include "tests/server/support/test_database.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>

#include "server/store/postgres/pg_connection.hpp"

namespace dh::test {
namespace {

// The pid separates test processes running side by side, the counter the databases of one process:
// "test_4711_0_58213", say.
std::string uniqueDatabaseName() {
  static std::atomic<int> counter{0};
  std::random_device random;
  return "test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
         std::to_string(random() % 100000);
}

}  // namespace

bool testingPostgres() {
  const char* store = std::getenv("DURNHOLT_TEST_STORE");
  return store && std::string(store) == "postgres";
}

TestDatabase::TestDatabase(const std::filesystem::path& folder) {
  if (!testingPostgres()) {
    address_ = (folder / "races.db").string();
    return;
  }
  std::ifstream in(DURNHOLT_PG_STATE "/url");
  if (!(in >> adminAddress_)) {
    error_ = "no PostgreSQL test cluster: run the tests through CTest, which starts one (scripts/pg-cluster)";
    return;
  }
  const std::string name = uniqueDatabaseName();
  server::PgConnection admin(adminAddress_);
  if (!admin.ok()) {
    error_ = "cannot reach the test cluster: " + admin.error();
    return;
  }
  // The name is made of letters, digits and _ only, so it may stand in the statement text.
  const std::string create = "CREATE DATABASE " + name;
  if (const auto made = admin.exec(create.c_str()); !made.ok()) {
    error_ = "cannot create the test database: " + made.message();
    return;
  }
  postgresName_ = name;
  // Only the part after the last slash changes: an address ending in /postgres then ends in
  // /test_4711_0_58213.
  address_ = adminAddress_.substr(0, adminAddress_.rfind('/') + 1) + name;
}

TestDatabase::~TestDatabase() {
  if (postgresName_.empty()) return;
  server::PgConnection admin(adminAddress_);
  // FORCE ends sessions still open on the database, which would otherwise make the drop fail.
  const std::string drop = "DROP DATABASE IF EXISTS " + postgresName_ + " WITH (FORCE)";
  admin.exec(drop.c_str());
}

bool TestDatabase::exec(const std::string& sql) const {
  if (postgres()) {
    server::PgConnection db(address_);
    return db.ok() && db.exec(sql.c_str()).ok();
  }
  sqlite3* db = nullptr;
  const bool opened = sqlite3_open(address_.c_str(), &db) == SQLITE_OK;
  // Waits up to 10 s for another connection's lock instead of failing at once.
  sqlite3_busy_timeout(db, 10000);
  const bool ran = opened && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ran;
}

}  // namespace dh::test
