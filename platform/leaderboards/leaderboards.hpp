#pragma once
// The leaderboard service of the game: the local boards on the device, and, while the player
// has an online identity and the race service answers, the global boards of the race service.
// Every score is kept locally first; a lap that beats what the service has taken is queued
// with the race it was set in and sent with it (queued offline, sent on a later try, never
// again once taken): the service drives the race again and takes the lap from its own drive. The view shows
// the global board of a track with the player's row marked, or the local boards when the service cannot be
// reached.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/leaderboards/global_board.hpp"
#include "platform/leaderboards/local_leaderboards.hpp"
#include "platform/leaderboards/score_queue.hpp"
#include "platform/net/http_client.hpp"

namespace dh {

// Who the player is on the race service, read when needed (the player may sign up at any time).
struct OnlineAccount {
  std::string serverUrl;
  std::int64_t userId = 0;
  int firstBoard = 1;  // the board the view opens on (the track the player chose last), from 1
};

class Leaderboards {
 public:
  using Listener = LocalLeaderboards::Listener;

  Leaderboards(Stage& stage, Group& layer, Timers& timers, Files& files, HttpClient& net, Input& input,
               std::vector<LeaderboardInfo> boards);
  ~Leaderboards();

  // Where the account comes from; without one (or when it gives nullopt) only local boards.
  void setAccount(std::function<std::optional<OnlineAccount>()> account) { account_ = std::move(account); }

  void init(Listener onAnswer) { local_.init(std::move(onAnswer)); }
  void login(bool userInitiated, Listener onAnswer);
  void loadLocalPlayer(Listener onAnswer) { local_.loadLocalPlayer(std::move(onAnswer)); }
  // `race`: the race the lap was set in, form-encoded as the submission carries it; a lap
  // without one is kept on the device only.
  void setHighScore(const std::string& leaderboardId, double value, const std::string& race,
                    Listener onAnswer);
  // The view stays over the game until its Close button or the device back key closes it.
  void showLeaderboards();
  void closeView();
  bool viewShown() const;

  void setFailing(bool failing);
  double best(const std::string& leaderboardId) const { return local_.best(leaderboardId); }
  const std::vector<std::pair<std::string, double>>& submissions() const { return local_.submissions(); }
  // Scores waiting for the race service (set offline, or not answered yet).
  std::size_t waitingScores() const { return queue_.waiting(); }
  // Sends what waits, when there is an account.
  void flush();
  // The service's one-line reason for the last lap it refused (empty: none), shown on its board.
  const std::string& lastRefusal() const { return lastRefusal_; }

 private:
  class GlobalView;
  void showGlobal(int board);
  std::optional<OnlineAccount> account() const;

  Stage& stage_;
  Group& layer_;
  HttpClient& net_;
  Input& input_;
  long keyTaker_ = 0;  // the back key closes the view while it is shown
  std::vector<LeaderboardInfo> boards_;
  LocalLeaderboards local_;
  ScoreQueue queue_;
  std::function<std::optional<OnlineAccount>()> account_;
  bool failing_ = false;
  std::string lastRefusal_;
  std::unique_ptr<GlobalView> global_;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
};

}  // namespace dh
