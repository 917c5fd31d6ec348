#pragma once
// The laps waiting for the global boards. Per board: the best lap not yet taken by the race
// service with the race it was set in (the service drives the race again and takes the lap
// from its own drive), the one on its way, the best the service has taken and the laps it
// refused for good. Kept in a file of the documents folder, so a lap set offline is sent with
// its race on a later run, and a lap the service has taken is never sent again.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.hpp"

namespace dh {

class ScoreQueue {
 public:
  static constexpr const char* kFile = "leaderboards-queue.txt";
  // Scores at or above this are the game's "no lap yet" placeholders, never sent.
  static constexpr double kNoLapScore = 60001;

  struct Lap {
    std::string board;
    double score = 0;
    std::string race;  // the race's fields, form-encoded, as the submission carries them
  };

  explicit ScoreQueue(Files& files);

  // Queues the lap with its race when it beats every lap of the board taken, waiting or on its
  // way. A lap without its race (set before races kept their controls) cannot reach the board.
  bool offer(const std::string& board, double score, const std::string& race);
  // The next lap to send (a board with one waiting and none on its way); it is on its way
  // until settled or retried.
  std::optional<Lap> takeNext();
  // The service answered: it took the lap, or refused it for good (it is not sent again).
  void settle(const std::string& board, double score, bool taken);
  // No answer that counts (offline, busy): the lap waits again.
  void retryLater(const std::string& board, double score);

  std::size_t waiting() const;
  std::optional<double> taken(const std::string& board) const;

 private:
  struct Waiting {
    double score = 0;
    std::string race;
  };
  struct Board {
    std::optional<Waiting> waiting, onItsWay;
    std::optional<double> taken;
    std::vector<double> refused;
  };
  void load();
  void save();

  Files& files_;
  std::map<std::string, Board> boards_;
};

}  // namespace dh
