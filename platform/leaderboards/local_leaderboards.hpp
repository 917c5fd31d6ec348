#pragma once
// The leaderboard service, kept on the device: the best score of each leaderboard in a file
// of the documents folder, and a leaderboards view drawn in-game. Its answers arrive as
// events on a later frame, as a remote service's would; it can be told to answer with
// errors.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/stage.hpp"
#include "platform/files/files.hpp"
#include "platform/motion/timers.hpp"

namespace dh {

struct LeaderboardEvent {
  bool isError = false;
  std::string type;  // "init", "login", "loadLocalPlayer", "setHighScore"
};

struct LeaderboardInfo {
  std::string id;
  std::string title;
};

class LocalLeaderboards {
 public:
  using Listener = std::function<void(const LeaderboardEvent&)>;
  static constexpr double kAnswerDelayMs = 100;

  LocalLeaderboards(Stage& stage, Group& layer, Timers& timers, Files& files,
                    std::vector<LeaderboardInfo> boards);

  void init(Listener onAnswer);
  void login(bool userInitiated, Listener onAnswer);
  void loadLocalPlayer(Listener onAnswer);
  void setHighScore(const std::string& leaderboardId, double value, Listener onAnswer);
  void showLeaderboards();
  void closeView();
  bool viewShown() const { return view_ != nullptr; }

  void setFailing(bool failing) { failing_ = failing; }
  // Best (lowest: these are lap times in milliseconds) score of a board, or 0 when none.
  double best(const std::string& leaderboardId) const;
  // Every score sent, in order (board, value), for the game's own checks.
  const std::vector<std::pair<std::string, double>>& submissions() const { return submissions_; }

 private:
  void answer(const std::string& type, Listener onAnswer);
  void loadScores();
  void saveScores();
  Stage& stage_;
  Group& layer_;
  Timers& timers_;
  Files& files_;
  std::vector<LeaderboardInfo> boards_;
  std::map<std::string, double> best_;
  std::vector<std::pair<std::string, double>> submissions_;
  bool failing_ = false;
  bool loggedIn_ = false;
  Group* view_ = nullptr;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

}  // namespace dh
