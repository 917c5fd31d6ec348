#pragma once
// A board of the race service's global leaderboards as its reply gives it: the asking
// player's place, then the rows ("RANK,TOTAL,BEST/RANK,LAP,NAME/...").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dh {

struct GlobalBoardRow {
  long rank = 0;
  long lapMs = 0;
  std::string name;
};

struct GlobalBoard {
  long rank = 0;  // the player's; 0 when the player has no lap on it
  long total = 0;
  long bestMs = 0;
  std::vector<GlobalBoardRow> rows;
};

// nullopt when the text is not such a reply (an error line, a cut reply).
std::optional<GlobalBoard> parseGlobalBoard(std::string_view text);

// "12.34 s" for a lap in milliseconds.
std::string lapSeconds(double ms);

}  // namespace dh
