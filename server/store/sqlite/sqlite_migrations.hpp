#pragma once
// The schema of the SQLite file, one change after another (see migrations.hpp). Versions 1 to
// 4 are what the service made before it counted versions; IF NOT EXISTS and the column checks
// let such a file take the versions without a change.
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
    // Older players have no skeleton (NULL, which the unique index lets repeat).
    {2, "name skeletons", R"sql(
ALTER TABLE users ADD COLUMN name_skeleton TEXT;
CREATE UNIQUE INDEX IF NOT EXISTS users_by_skeleton ON users(name_skeleton);
)sql",
     "SELECT 1 FROM pragma_table_info('users') WHERE name = 'name_skeleton'"},
    // Older races have no fingerprint until they are uploaded again.
    {3, "race path fingerprints", R"sql(
ALTER TABLE races ADD COLUMN print_key INTEGER NOT NULL DEFAULT 0;
ALTER TABLE races ADD COLUMN print BLOB;
CREATE INDEX IF NOT EXISTS races_by_print ON races(track, print_key);
)sql",
     "SELECT 1 FROM pragma_table_info('races') WHERE name = 'print'"},
    // `set_seq` orders equal laps by who set them first; it is the commit's clock in
    // microseconds.
    {4, "best laps per track", R"sql(
CREATE TABLE IF NOT EXISTS best_laps(
  user_id INTEGER NOT NULL REFERENCES users(id),
  track INTEGER NOT NULL,
  lap_ms INTEGER NOT NULL,
  set_seq INTEGER NOT NULL,
  PRIMARY KEY(user_id, track));
CREATE INDEX IF NOT EXISTS best_laps_by_board ON best_laps(track, lap_ms, set_seq, user_id);
CREATE TABLE IF NOT EXISTS board_counts(
  track INTEGER PRIMARY KEY,
  players INTEGER NOT NULL);
CREATE TRIGGER IF NOT EXISTS best_laps_counted AFTER INSERT ON best_laps BEGIN
  INSERT INTO board_counts(track, players) VALUES(NEW.track, 1)
    ON CONFLICT(track) DO UPDATE SET players = players + 1;
END;
)sql"},
    // A player removed by a moderator takes their laps off the boards.
    {5, "best laps uncounted when removed", R"sql(
CREATE TRIGGER best_laps_uncounted AFTER DELETE ON best_laps BEGIN
  UPDATE board_counts SET players = players - 1 WHERE track = OLD.track;
END;
)sql"},
    // The search pages by each player's race count: the page's first player is found from the
    // counts on the name index alone, and the page is read from there, however deep it is.
    {6, "race counts per player", R"sql(
ALTER TABLE users ADD COLUMN race_count INTEGER NOT NULL DEFAULT 0;
UPDATE users SET race_count = (SELECT COUNT(*) FROM races WHERE races.user_id = users.id);
CREATE INDEX IF NOT EXISTS users_by_name_and_races ON users(name_key, race_count);
CREATE TRIGGER IF NOT EXISTS races_counted_for_player AFTER INSERT ON races BEGIN
  UPDATE users SET race_count = race_count + 1 WHERE id = NEW.user_id;
END;
CREATE TRIGGER IF NOT EXISTS races_uncounted_for_player AFTER DELETE ON races BEGIN
  UPDATE users SET race_count = race_count - 1 WHERE id = OLD.user_id;
END;
)sql"},
    // The default name is drawn at sign-up and kept, so an empty name gives it again; the old
    // default name told anyone the identity ("Player" and 100 + the identity), so its holders
    // are listed to be given a new one (server/service/default_names.hpp) when the service starts.
    {7, "kept default names; the exposed old ones listed", R"sql(
ALTER TABLE users ADD COLUMN default_name TEXT;
CREATE UNIQUE INDEX users_by_default_name ON users(default_name);
CREATE TABLE exposed_names(user_id INTEGER PRIMARY KEY);
INSERT INTO exposed_names(user_id) SELECT id FROM users WHERE name = 'Player' || (id + 100);
)sql"},
    // The service drives every uploaded race again from its inputs and stores its own drive.
    // Races stored before keep their place, marked as not driven again; a lap reaches a board
    // only with the race it was set in, so the laps kept before (sent alone) leave the boards.
    {8, "races driven again, their inputs, laps only with their race", R"sql(
ALTER TABLE races ADD COLUMN driven INTEGER NOT NULL DEFAULT 0;
ALTER TABLE recordings ADD COLUMN inputs BLOB;
ALTER TABLE recordings ADD COLUMN engine INTEGER NOT NULL DEFAULT 0;
DELETE FROM best_laps;
)sql"},
    // Skeletons are made of the names' compatibility form now (full-width letters are plain
    // ones); the players whose names are not all ASCII get theirs made anew when the service
    // starts (server/service/name_upgrades.hpp).
    {9, "skeletons of compatibility forms", R"sql(
CREATE TABLE skeletons_to_renew(user_id INTEGER PRIMARY KEY);
INSERT INTO skeletons_to_renew(user_id) SELECT id FROM users WHERE length(CAST(name AS BLOB)) <> length(name);
)sql"},
    // The lists' change mark: each instance keeps pages of the race lists ready and forgets them
    // when this number moves. Only what the lists show moves it (races stored or removed, names
    // changed), in the same transaction as the change, so sign-ups and laps leave the kept pages
    // alone. SQLite writes one transaction at a time anyway: one row costs no waiting.
    {10, "the lists' change mark", R"sql(
CREATE TABLE list_changes(id INTEGER PRIMARY KEY CHECK(id = 1), mark INTEGER NOT NULL);
INSERT INTO list_changes(id, mark) VALUES(1, 0);
CREATE TRIGGER races_added_change_lists AFTER INSERT ON races BEGIN
  UPDATE list_changes SET mark = mark + 1;
END;
CREATE TRIGGER races_removed_change_lists AFTER DELETE ON races BEGIN
  UPDATE list_changes SET mark = mark + 1;
END;
CREATE TRIGGER names_change_lists AFTER UPDATE OF name ON users BEGIN
  UPDATE list_changes SET mark = mark + 1;
END;
)sql"},
    // Anchors in each track's order (track_anchors.hpp): a key every 500 races with how many
    // races come before it, kept exact by triggers in the same transaction as every change of
    // a race, so a deep page steps over at most the races from one anchor to the next.
    {11, "anchors in the tracks' lists", R"sql(
CREATE TABLE track_anchors(
  track INTEGER NOT NULL,
  timer_cs INTEGER NOT NULL,
  race_id INTEGER NOT NULL,
  races_before INTEGER NOT NULL,
  PRIMARY KEY(track, timer_cs, race_id)) WITHOUT ROWID;
INSERT INTO track_anchors(track, timer_cs, race_id, races_before)
  SELECT track, timer_cs, id, place FROM (SELECT track, timer_cs, id,
    row_number() OVER (PARTITION BY track ORDER BY timer_cs, id) - 1 AS place FROM races) AS placed
  WHERE place > 0 AND place % 500 = 0;
CREATE TRIGGER races_added_move_anchors AFTER INSERT ON races BEGIN
  UPDATE track_anchors SET races_before = races_before + 1
    WHERE track = NEW.track AND (timer_cs, race_id) > (NEW.timer_cs, NEW.id);
END;
CREATE TRIGGER races_removed_move_anchors AFTER DELETE ON races BEGIN
  UPDATE track_anchors SET races_before = races_before - 1
    WHERE track = OLD.track AND (timer_cs, race_id) > (OLD.timer_cs, OLD.id);
END;
CREATE TRIGGER races_changed_move_anchors AFTER UPDATE OF track, timer_cs ON races BEGIN
  UPDATE track_anchors SET races_before = races_before - 1
    WHERE track = OLD.track AND (timer_cs, race_id) > (OLD.timer_cs, OLD.id);
  UPDATE track_anchors SET races_before = races_before + 1
    WHERE track = NEW.track AND (timer_cs, race_id) > (NEW.timer_cs, NEW.id);
END;
)sql"},
    // Spans of the players' order by name key (name_spans.hpp): the players from a key up to
    // the next span's with their races, every 5,000 races when placed, counted by triggers in
    // the same transaction as every change of a player's race count or name.
    {12, "spans of the search's order", R"sql(
CREATE TABLE name_spans(first_key TEXT PRIMARY KEY, races INTEGER NOT NULL) WITHOUT ROWID;
INSERT INTO name_spans(first_key, races)
  SELECT CASE WHEN span = 0 THEN '' ELSE MIN(name_key) END, SUM(race_count) FROM (SELECT name_key, race_count,
    (SUM(race_count) OVER (ORDER BY name_key ROWS UNBOUNDED PRECEDING) - race_count) / 5000 AS span
    FROM users) AS placed GROUP BY span;
INSERT OR IGNORE INTO name_spans(first_key, races) VALUES('', 0);
CREATE TRIGGER players_added_to_spans AFTER INSERT ON users WHEN NEW.race_count <> 0 BEGIN
  UPDATE name_spans SET races = races + NEW.race_count
    WHERE first_key = (SELECT MAX(first_key) FROM name_spans WHERE first_key <= NEW.name_key);
END;
CREATE TRIGGER players_removed_from_spans AFTER DELETE ON users WHEN OLD.race_count <> 0 BEGIN
  UPDATE name_spans SET races = races - OLD.race_count
    WHERE first_key = (SELECT MAX(first_key) FROM name_spans WHERE first_key <= OLD.name_key);
END;
CREATE TRIGGER players_changed_in_spans AFTER UPDATE OF name_key, race_count ON users
  WHEN NEW.race_count <> OLD.race_count OR NEW.name_key <> OLD.name_key BEGIN
  UPDATE name_spans SET races = races - OLD.race_count
    WHERE first_key = (SELECT MAX(first_key) FROM name_spans WHERE first_key <= OLD.name_key);
  UPDATE name_spans SET races = races + NEW.race_count
    WHERE first_key = (SELECT MAX(first_key) FROM name_spans WHERE first_key <= NEW.name_key);
END;
)sql"},
};

}  // namespace dh::server
