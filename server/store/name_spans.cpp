#include "server/store/name_spans.hpp"

namespace dh::server {
namespace {

// A run of matching keys and its races, counted or read from its span.
struct Piece {
  std::string from, to;
  long races = 0;
};

// The matching keys cut where the spans begin; the first and last pieces are counted.
std::optional<std::vector<Piece>> piecesOf(NameCounts& counts, const std::vector<NameCounts::Span>& spans,
                                           const std::string& key, const std::string& to) {
  std::vector<Piece> pieces{{key, spans.front().first, 0}};
  for (std::size_t i = 0; i + 1 < spans.size(); ++i)
    pieces.push_back({spans[i].first, spans[i + 1].first, spans[i].races});
  pieces.push_back({spans.back().first, to, 0});
  for (Piece* counted : {&pieces.front(), &pieces.back()}) {
    const auto races = counts.racesWithin(counted->from, counted->to);
    if (!races) return std::nullopt;
    counted->races = *races;
  }
  return pieces;
}

}  // namespace

std::optional<RacePage> pageBySpans(NameCounts& counts, const std::string& key, const std::string& to,
                                    long offset, int count, bool& failed) {
  failed = true;
  const auto spans = counts.spansWithin(key, to);
  if (!spans) return std::nullopt;
  failed = false;
  if (spans->empty() || offset < 0) return std::nullopt;
  failed = true;
  const auto pieces = piecesOf(counts, *spans, key, to);
  if (!pieces) return std::nullopt;
  RacePage page;
  long base = 0;
  const Piece* holding = nullptr;
  for (const Piece& piece : *pieces) {
    if (!holding && offset < base + piece.races) holding = &piece;
    if (!holding) base += piece.races;
    page.total += piece.races;
  }
  failed = false;
  if (!holding) return page;
  failed = true;
  const auto player = counts.playerPast(holding->from, holding->to, offset - base);
  if (!player) return std::nullopt;
  failed = false;
  if (!*player) return page;  // the counts moved between the reads: the page is past them
  failed = true;
  const auto races = counts.racesFrom((*player)->key, to, offset - base - (*player)->before, count);
  if (!races) return std::nullopt;
  failed = false;
  page.races = *races;
  return page;
}

}  // namespace dh::server
