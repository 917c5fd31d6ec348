/*
 * Copies a whole race database to a file and back. The form of the database address picks the way:
 * PostgreSQL goes to its own tools in a child process, anything else is treated as an SQLite path
 * and copied page by page in this process. A backup is built beside its target and renamed at the
 * end, and an SQLite restore checks the schema version of the file before it touches the database.
 * The helpers report through an error text, where empty means success.
 */
#include "server/operator/database_copy.hpp"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "server/store/sqlite/sqlite_migrations.hpp"
#include "server/store/store_factory.hpp"

namespace dh::server {
namespace {

// Copies every page of `from` into `to` (sqlite3's online backup: it restarts by itself when
// the source changes while it copies, and the copy is one consistent state).
std::string copySqlite(const std::string& fromPath, const std::string& toPath, bool fromMustExist) {
  if (fromMustExist && !std::filesystem::exists(fromPath)) return fromPath + " does not exist";
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  std::string error;
  // The source is opened first, and a failure there skips the second open, so no destination file
  // is created for an unreadable source.
  if (sqlite3_open_v2(fromPath.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_open_v2(toPath.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
          SQLITE_OK) {
    error = "cannot open: " + std::string(sqlite3_errmsg(from ? from : to));
  } else {
    // Lets SQLite wait up to 10 seconds for a lock held by another connection before it reports
    // busy.
    sqlite3_busy_timeout(from, 10000);
    sqlite3_busy_timeout(to, 10000);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
      error = sqlite3_errmsg(to);
    } else {
      int rc;
      // SQLITE_OK means that 1024 pages were copied and more remain. Busy and locked are retried
      // after 20 ms; SQLITE_DONE or any other code ends the loop. Working in steps lets writers
      // reach the source in between.
      while ((rc = sqlite3_backup_step(backup, 1024)) == SQLITE_OK || rc == SQLITE_BUSY ||
             rc == SQLITE_LOCKED)
        if (rc != SQLITE_OK) sqlite3_sleep(20);
      // Has to come before the connections are closed, as SQLite will not close a connection with
      // an unfinished backup. The verdict is taken from the last step's code.
      sqlite3_backup_finish(backup);
      if (rc != SQLITE_DONE) error = sqlite3_errstr(rc);
    }
  }
  // Runs on the failure paths too: SQLite usually hands out a handle even when opening fails, and
  // closing a null one does nothing.
  sqlite3_close(from);
  sqlite3_close(to);
  return error;
}

// The schema version of an SQLite file, or -1 when it is not a race database.
int sqliteVersion(const std::string& path) {
  // An empty migrations table still yields one row, holding NULL, which reads as 0. The restore
  // refuses anything below 1, so it turns away that case as well as the -1.
  sqlite3* db = nullptr;
  int version = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT MAX(version) FROM schema_migrations", -1, &select, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW)
      version = sqlite3_column_int(select, 0);
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return version;
}

// Runs a PostgreSQL tool with these arguments (no shell between) and waits for it.
std::string runTool(std::vector<std::string> args) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    // execvp finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. _exit leaves without running the parent's exit handlers or
    // flushing its copied buffers, and 127 is the status the parent looks for below.
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return "cannot run " + args[0];
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return args[0] + " is not installed (postgresql-client)";
  // A tool ended by a signal has no exit status, so it counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return args[0] + " failed";
  return {};
}

}  // namespace

std::string backupDatabase(const std::string& database, const std::string& file) {
  // Written under another name and renamed, so FILE is only ever a whole backup.
  const std::string partial = file + ".part";
  // Clears what an interrupted earlier run may have left, so that the copy starts from nothing.
  std::filesystem::remove(partial);
  const std::string error =
      isPostgresAddress(database)
          ? runTool({"pg_dump", "--format=custom", "--no-owner", "--file=" + partial, "--dbname=" + database})
          : copySqlite(database, partial, true);
  if (!error.empty()) {
    std::filesystem::remove(partial);
    return error;
  }
  std::error_code failed;
  // Both names lie in the same directory, so the rename replaces an older backup in one step.
  std::filesystem::rename(partial, file, failed);
  return failed ? "cannot write " + file + ": " + failed.message() : std::string();
}

std::string restoreDatabase(const std::string& database, const std::string& file) {
  if (!std::filesystem::exists(file)) return file + " does not exist";
  // The version checks below read SQLite files only. Here pg_restore judges the file itself, and
  // its single transaction leaves the database as it was when a step fails.
  if (isPostgresAddress(database))
    return runTool({"pg_restore", "--clean", "--if-exists", "--no-owner", "--single-transaction",
                    "--exit-on-error", "--dbname=" + database, file});
  const int version = sqliteVersion(file);
  if (version < 1) return file + " is not a backup of the race database";
  // An older schema passes and is copied as it is; only a version above the newest one this
  // program knows is refused.
  if (version > latestVersion(kSqliteMigrations))
    return file + " comes from a newer server (schema version " + std::to_string(version) + ")";
  return copySqlite(file, database, true);
}

}  // namespace dh::server
