#pragma once
// Versioned schema changes. Each store keeps its own list, in order, numbered from 1; a store
// opening a database applies, under a lock that one process holds at a time, every change the
// database has not seen yet, and refuses a database that a newer service has already moved
// past what this binary knows (its tables may no longer mean what this code expects).
//
// A change, once released, is never edited: a later one alters what it made.
#include <optional>
#include <span>
#include <string>

namespace dh::server {

struct Migration {
  int version;        // 1, 2, 3, ... without gaps
  const char* title;  // what it adds, for the log and the migrations table
  const char* sql;    // fixed statement text, run in the same transaction as its record
  // A query that finds a row when the change is already there: databases made before the
  // versions were counted may hold some of the early changes. Null when that cannot be.
  const char* alreadyThere = nullptr;
};

inline int latestVersion(std::span<const Migration> migrations) {
  return migrations.empty() ? 0 : migrations.back().version;
}

// Why a database at `current` cannot be used by this binary, or nullopt when it can.
inline std::optional<std::string> schemaRefusal(int current, std::span<const Migration> migrations) {
  const int latest = latestVersion(migrations);
  if (current <= latest) return std::nullopt;
  return "the database has schema version " + std::to_string(current) + ", newer than this server's " +
         std::to_string(latest) + "; run the newer server or restore a backup";
}

}  // namespace dh::server
