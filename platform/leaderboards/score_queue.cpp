#include "platform/leaderboards/score_queue.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "log/log.hpp"

namespace dh {
namespace {

bool beats(double score, const std::optional<double>& other) {
  return !other || score < *other;
}

std::optional<double> lower(const std::optional<double>& a, const std::optional<double>& b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

ScoreQueue::ScoreQueue(Files& files) : files_(files) {
  load();
}

bool ScoreQueue::offer(const std::string& board, double score) {
  if (!std::isfinite(score) || score <= 0 || score >= kNoLapScore) return false;
  Board& entry = boards_[board];
  if (std::find(entry.refused.begin(), entry.refused.end(), score) != entry.refused.end()) return false;
  if (!beats(score, entry.taken) || !beats(score, entry.waiting) || !beats(score, entry.onItsWay))
    return false;
  entry.waiting = score;
  save();
  return true;
}

std::optional<std::pair<std::string, double>> ScoreQueue::takeNext() {
  for (auto& [name, entry] : boards_) {
    if (!entry.waiting || entry.onItsWay) continue;
    entry.onItsWay = entry.waiting;
    entry.waiting.reset();
    return std::make_pair(name, *entry.onItsWay);
  }
  return std::nullopt;
}

void ScoreQueue::settle(const std::string& board, double score, bool taken) {
  Board& entry = boards_[board];
  entry.onItsWay.reset();
  if (taken)
    entry.taken = lower(entry.taken, score);
  else
    entry.refused.push_back(score);
  // A better score that came while this one was on its way still waits; a worse one goes.
  if (entry.waiting && !beats(*entry.waiting, entry.taken)) entry.waiting.reset();
  save();
}

void ScoreQueue::retryLater(const std::string& board, double score) {
  Board& entry = boards_[board];
  entry.onItsWay.reset();
  entry.waiting = lower(entry.waiting, score);
}

std::size_t ScoreQueue::waiting() const {
  return static_cast<std::size_t>(std::count_if(boards_.begin(), boards_.end(), [](const auto& entry) {
    return entry.second.waiting || entry.second.onItsWay;
  }));
}

std::optional<double> ScoreQueue::taken(const std::string& board) const {
  const auto found = boards_.find(board);
  return found == boards_.end() ? std::nullopt : found->second.taken;
}

// One line per fact: "waiting BOARD SCORE", "taken BOARD SCORE", "refused BOARD SCORE". A
// score on its way is written as waiting: when the game stops before the answer, the next run
// sends it again, and the service keeps a best lap only once.
void ScoreQueue::load() {
  const auto text = files_.readText(kFile, Folder::Documents);
  if (!text) return;
  std::istringstream in(*text);
  std::string kind, board;
  double score;
  while (in >> kind >> board >> score) {
    if (!std::isfinite(score)) continue;
    Board& entry = boards_[board];
    if (kind == "waiting") entry.waiting = lower(entry.waiting, score);
    if (kind == "taken") entry.taken = lower(entry.taken, score);
    if (kind == "refused") entry.refused.push_back(score);
  }
}

void ScoreQueue::save() {
  std::ostringstream out;
  out.precision(17);
  for (const auto& [board, entry] : boards_) {
    if (const auto waiting = lower(entry.waiting, entry.onItsWay))
      out << "waiting " << board << ' ' << *waiting << '\n';
    if (entry.taken) out << "taken " << board << ' ' << *entry.taken << '\n';
    for (double score : entry.refused) out << "refused " << board << ' ' << score << '\n';
  }
  if (!files_.writeText(kFile, Folder::Documents, out.str()))
    log::warn("leaderboards", "could not save ", kFile);
}

}  // namespace dh
