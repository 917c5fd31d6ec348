/*
 * Keeps the lowest score of each board in memory and in a text file, answers requests through a
 * timer, and draws the boards as an in-game view. The constructor reads the file once; from then
 * on the map in memory serves best() and the view, and a better score rewrites the whole file.
 * While failing is set, scores are still logged as submissions but change neither map nor file.
 */
#include "platform/leaderboards/local_leaderboards.hpp"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "log/log.hpp"
#include "platform/native/widgets.hpp"

namespace dh {

namespace {
constexpr const char* kScoresFile = "leaderboards.txt";
// Scores at or above this are the game's "no lap yet" placeholders, not laps.
constexpr double kNoLapScore = 60001;

// Milliseconds become seconds: 42357 gives "42.36 s". Zero is what best() returns for a board
// without a score, so it reads as no lap too.
std::string lapText(double ms) {
  if (ms <= 0 || ms >= kNoLapScore) return "no lap yet";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", ms / 1000.0);
  return buf;
}
}  // namespace

LocalLeaderboards::LocalLeaderboards(Stage& stage, Group& layer, Timers& timers, Files& files,
                                     std::vector<LeaderboardInfo> boards)
    : stage_(stage), layer_(layer), timers_(timers), files_(files), boards_(std::move(boards)) {
  loadScores();
}

// The error flag is taken now, not when the timer fires, so a setFailing() call during the wait
// does not change an answer already under way. The life token drops the answer if this object is
// destroyed first.
void LocalLeaderboards::answer(const std::string& type, Listener onAnswer) {
  const bool error = failing_;
  timers_.after(
      kAnswerDelayMs,
      [type, error, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer({error, type});
      },
      life_);
}

void LocalLeaderboards::init(Listener onAnswer) {
  answer("init", std::move(onAnswer));
}

void LocalLeaderboards::login(bool /*userInitiated*/, Listener onAnswer) {
  if (!failing_) loggedIn_ = true;
  answer("login", std::move(onAnswer));
}

void LocalLeaderboards::loadLocalPlayer(Listener onAnswer) {
  answer("loadLocalPlayer", std::move(onAnswer));
}

// A placeholder can become the first best: 60001 is stored and shown as no lap, then a lap of
// 42357 is lower and replaces it. An equal score writes nothing.
void LocalLeaderboards::setHighScore(const std::string& id, double value, Listener onAnswer) {
  submissions_.push_back({id, value});
  if (!failing_) {
    auto it = best_.find(id);
    if (it == best_.end() || value < it->second) {
      best_[id] = value;
      saveScores();
    }
  }
  answer("setHighScore", std::move(onAnswer));
}

double LocalLeaderboards::best(const std::string& id) const {
  auto it = best_.find(id);
  return it == best_.end() ? 0 : it->second;
}

// Reading stops at the first pair that does not parse; what came before it stays.
void LocalLeaderboards::loadScores() {
  auto text = files_.readText(kScoresFile, Folder::Documents);
  if (!text) return;
  std::istringstream in(*text);
  std::string id;
  double v;
  while (in >> id >> v)
    if (std::isfinite(v)) best_[id] = v;
}

void LocalLeaderboards::saveScores() {
  std::ostringstream out;
  // Seventeen significant digits bring a double back from text unchanged, so a reloaded best
  // compares equal to the same score.
  out.precision(17);
  for (const auto& [id, v] : best_) out << id << ' ' << v << '\n';
  if (!files_.writeText(kScoresFile, Folder::Documents, out.str()))
    log::warn("leaderboards", "could not save ", kScoresFile);
}

void LocalLeaderboards::showLeaderboards() {
  closeView();
  view_ = stage_.newGroup(layer_);
  view_->name = "leaderboards";
  widgets::modalShade(stage_, *view_, 0.6f);
  widgets::panel(stage_, *view_, kContentWidth / 2, kContentHeight / 2, 400, 290);
  Text* title = stage_.newText(*view_, "LEADERBOARDS", kContentWidth / 2, 32, 18);
  TextStyle s = title->style();
  s.bold = true;
  s.color = {1, 0.78f, 0.35f, 1};
  title->setStyle(s);
  stage_.newText(*view_, "Best lap", 400, 56, 10, Anchor::Right, {0.75f, 0.75f, 0.7f, 1});
  float y = 74;
  for (size_t i = 0; i < boards_.size(); ++i) {
    const auto& b = boards_[i];
    if (i % 2 == 0) stage_.newRect(*view_, kContentWidth / 2, y, 340, 18, {1, 1, 1, 0.06f});
    stage_.newText(*view_, b.title, 80, y, 12, Anchor::Left);
    const double score = best(b.id);
    stage_.newText(*view_, lapText(score), 400, y, 12, Anchor::Right,
                   score > 0 && score < kNoLapScore ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 1});
    y += 20;
  }
  widgets::button(stage_, *view_, "CLOSE", kContentWidth / 2, 288, 120, 28, widgets::kButton,
                  [this] { closeView(); });
}

void LocalLeaderboards::closeView() {
  if (view_) view_->removeSelf();
  view_ = nullptr;
}

}  // namespace dh
