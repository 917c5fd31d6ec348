#pragma once
// The schema of the SQLite store, one change after another (see migrations.hpp). Version 1 is
// the schema the service had before it counted versions; its IF NOT EXISTS lets such a
// database take the version without a change.
#include "server/store/migrations.hpp"

namespace dh::server {

inline constexpr Migration kSqliteMigrations[] = {
    {1, "players, races, recordings and per-track counts", R"sql(
CREATE TABLE IF NOT EXISTS users(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  name_key TEXT NOT NULL UNIQUE,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS races(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id),
  track INTEGER NOT NULL,
  laps INTEGER NOT NULL,
  timer_cs INTEGER NOT NULL,
  car INTEGER NOT NULL,
  car_type INTEGER NOT NULL,
  car_number INTEGER NOT NULL,
  start_side INTEGER NOT NULL,
  uploaded_at INTEGER NOT NULL,
  UNIQUE(user_id, track));
CREATE INDEX IF NOT EXISTS races_by_track ON races(track, timer_cs, id);
CREATE TABLE IF NOT EXISTS recordings(
  race_id INTEGER PRIMARY KEY REFERENCES races(id) ON DELETE CASCADE,
  data BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS track_counts(
  track INTEGER PRIMARY KEY,
  races INTEGER NOT NULL);
CREATE TRIGGER IF NOT EXISTS races_counted AFTER INSERT ON races BEGIN
  INSERT INTO track_counts(track, races) VALUES(NEW.track, 1)
    ON CONFLICT(track) DO UPDATE SET races = races + 1;
END;
CREATE TRIGGER IF NOT EXISTS races_uncounted AFTER DELETE ON races BEGIN
  UPDATE track_counts SET races = races - 1 WHERE track = OLD.track;
END;
)sql"},
};

}  // namespace dh::server
