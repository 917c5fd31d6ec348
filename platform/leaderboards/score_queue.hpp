#pragma once
// The scores waiting for the global boards. Per board: the best score not yet taken by the
// race service, the one on its way, the best the service has taken and the scores it refused
// for good. Kept in a file of the documents folder, so a score set offline is sent on a later
// run, and a score the service has taken is never sent again.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/files.hpp"

namespace dh {

class ScoreQueue {
 public:
  static constexpr const char* kFile = "leaderboards-queue.txt";
  // Scores at or above this are the game's "no lap yet" placeholders, never sent.
  static constexpr double kNoLapScore = 60001;

  explicit ScoreQueue(Files& files);

  // Queues the score when it beats every score of the board taken, waiting or on its way.
  bool offer(const std::string& board, double score);
  // The next score to send (a board with one waiting and none on its way); it is on its way
  // until settled or retried.
  std::optional<std::pair<std::string, double>> takeNext();
  // The service answered: it took the score, or refused it for good (it is not sent again).
  void settle(const std::string& board, double score, bool taken);
  // No answer that counts (offline, busy): the score waits again.
  void retryLater(const std::string& board, double score);

  std::size_t waiting() const;
  std::optional<double> taken(const std::string& board) const;

 private:
  struct Board {
    std::optional<double> waiting, onItsWay, taken;
    std::vector<double> refused;
  };
  void load();
  void save();

  Files& files_;
  std::map<std::string, Board> boards_;
};

}  // namespace dh
