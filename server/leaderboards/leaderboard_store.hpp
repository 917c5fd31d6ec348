#pragma once
// The global leaderboards: one board per track, each player's best lap on it. Kept beside the
// races in the same database; an interface of its own, so the race store stays as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/race_store.hpp"

namespace dh::server {

// One row of a board. Equal laps rank by who set theirs first.
struct BoardRow {
  long rank = 0;  // 1 is the fastest
  std::int64_t lapMs = 0;
  std::string name;
};

struct BoardPage {
  long total = 0;  // players on the board
  std::vector<BoardRow> rows;
};

// A player's place on one board.
struct Standing {
  long rank = 0;
  std::int64_t lapMs = 0;
};

struct LapSubmit {
  enum class Outcome { Improved, NotBetter, UnknownUser, Failed } outcome = Outcome::Failed;
  Standing standing;  // the player's place after the submission (Improved or NotBetter)
  long total = 0;
};

// A player's best lap on one track, for the player pages.
struct PlayerLap {
  int track = 0;
  Standing standing;
};

// Every method is safe to call from several threads at once; nullopt means the storage failed.
class LeaderboardStore {
 public:
  virtual ~LeaderboardStore() = default;

  // Keeps the lap when it is the player's best on the track. Returns after the commit.
  virtual LapSubmit submitLap(UserId user, int track, std::int64_t lapMs) = 0;
  // Rows `offset` + 1 to `offset` + `count` of a board.
  virtual std::optional<BoardPage> board(int track, long offset, int count) = 0;
  // The player's place, or an empty standing (rank 0) when the player has no lap there.
  virtual std::optional<Standing> standing(int track, UserId user) = 0;
  // The best laps of the player with exactly this name key, by track.
  virtual std::optional<std::vector<PlayerLap>> lapsOfName(std::string_view nameKey) = 0;
};

}  // namespace dh::server
