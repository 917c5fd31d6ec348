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

template <class Lap>
bool beats(double score, const std::optional<Lap>& other) {
  return !other || score < other->score;
}

std::optional<double> lower(const std::optional<double>& a, const std::optional<double>& b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

template <class Lap>
std::optional<Lap> better(const std::optional<Lap>& a, const std::optional<Lap>& b) {
  if (!a) return b;
  if (!b) return a;
  return a->score <= b->score ? a : b;
}

// A race's fields are form-encoded: no space, no line break.
bool fitsOneToken(const std::string& race) {
  return !race.empty() && race.find_first_of(" \t\r\n") == std::string::npos;
}

}  // namespace

ScoreQueue::ScoreQueue(Files& files) : files_(files) {
  load();
}

bool ScoreQueue::offer(const std::string& board, double score, const std::string& race) {
  if (!std::isfinite(score) || score <= 0 || score >= kNoLapScore || !fitsOneToken(race)) return false;
  Board& entry = boards_[board];
  if (std::find(entry.refused.begin(), entry.refused.end(), score) != entry.refused.end()) return false;
  if (!beats(score, entry.taken) || !beats(score, entry.waiting) || !beats(score, entry.onItsWay))
    return false;
  entry.waiting = Waiting{score, race};
  save();
  return true;
}

std::optional<ScoreQueue::Lap> ScoreQueue::takeNext() {
  for (auto& [name, entry] : boards_) {
    if (!entry.waiting || entry.onItsWay) continue;
    entry.onItsWay = std::move(entry.waiting);
    entry.waiting.reset();
    return Lap{name, entry.onItsWay->score, entry.onItsWay->race};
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
  // A better lap that came while this one was on its way still waits; a worse one goes.
  if (entry.waiting && !beats(entry.waiting->score, entry.taken)) entry.waiting.reset();
  save();
}

void ScoreQueue::retryLater(const std::string& board, double score) {
  Board& entry = boards_[board];
  if (entry.onItsWay && entry.onItsWay->score == score) entry.waiting = better(entry.waiting, entry.onItsWay);
  entry.onItsWay.reset();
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

// One line per fact: "lap BOARD SCORE RACE" (waiting, with its race), "driven BOARD SCORE"
// (taken by the service from its drive of the race), "refused BOARD SCORE". A lap on its way
// is written as waiting: when the game stops before the answer, the next run sends it again,
// and the service keeps a best lap only once. The lines of older games, "waiting" and
// "taken", name laps sent without their race, which the service no longer keeps: they are
// dropped, so the next lap set with its race is sent whatever they held.
void ScoreQueue::load() {
  const auto text = files_.readText(kFile, Folder::Documents);
  if (!text) return;
  std::istringstream in(*text);
  std::string line;
  int dropped = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, board, race;
    double score;
    if (!(fields >> kind >> board >> score) || !std::isfinite(score)) continue;
    Board& entry = boards_[board];
    if (kind == "lap" && (fields >> race) && fitsOneToken(race))
      entry.waiting = better(entry.waiting, std::optional<Waiting>(Waiting{score, race}));
    else if (kind == "driven")
      entry.taken = lower(entry.taken, score);
    else if (kind == "refused")
      entry.refused.push_back(score);
    else
      ++dropped;
  }
  if (dropped > 0) log::info("leaderboards", "dropped ", dropped, " queued laps without their race");
}

void ScoreQueue::save() {
  std::ostringstream out;
  out.precision(17);
  for (const auto& [board, entry] : boards_) {
    if (const auto waiting = better(entry.waiting, entry.onItsWay))
      out << "lap " << board << ' ' << waiting->score << ' ' << waiting->race << '\n';
    if (entry.taken) out << "driven " << board << ' ' << *entry.taken << '\n';
    for (double score : entry.refused) out << "refused " << board << ' ' << score << '\n';
  }
  if (!files_.writeText(kFile, Folder::Documents, out.str()))
    log::warn("leaderboards", "could not save ", kFile);
}

}  // namespace dh
