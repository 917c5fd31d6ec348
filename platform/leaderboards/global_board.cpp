/*
 * Turns a board reply into a GlobalBoard, piece by piece between slashes: the first piece gives
 * the player's numbers, each later one a row. One malformed piece rejects the whole reply, so
 * callers never see a partly filled board.
 */
#include "platform/leaderboards/global_board.hpp"

#include <charconv>
#include <cstdio>

namespace dh {
namespace {

// The number must fill the text: empty, overflowing or trailing input such as "12x" gives nullopt.
std::optional<long> whole(std::string_view text) {
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The first `count` comma-separated numbers of a piece, and what follows them.
bool readNumbers(std::string_view piece, long* numbers, int count, std::string_view* rest) {
  for (int i = 0; i < count; ++i) {
    const auto comma = piece.find(',');
    // Without `rest` the last number must end the piece; with it a comma must follow. So
    // "1,28000,Al,Bo" gives 1, 28000 and the name "Al,Bo", while "1,28000" fails.
    const bool last = i == count - 1 && !rest;
    const auto field = last ? piece : piece.substr(0, comma);
    if (!last && comma == std::string_view::npos) return false;
    const auto value = whole(field);
    if (!value) return false;
    numbers[i] = *value;
    piece = last ? std::string_view() : piece.substr(comma + 1);
  }
  if (rest) *rest = piece;
  return true;
}

}  // namespace

std::optional<GlobalBoard> parseGlobalBoard(std::string_view text) {
  GlobalBoard board;
  bool head = true;
  // `head` forces one pass on empty text, which then fails as a bad first piece.
  while (!text.empty() || head) {
    const auto slash = text.find('/');
    const auto piece = text.substr(0, slash);
    text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    if (head) {
      long numbers[3];
      if (!readNumbers(piece, numbers, 3, nullptr)) return std::nullopt;
      board.rank = numbers[0];
      board.total = numbers[1];
      board.bestMs = numbers[2];
      head = false;
      continue;
    }
    long numbers[2];
    std::string_view name;
    if (!readNumbers(piece, numbers, 2, &name)) return std::nullopt;
    board.rows.push_back({numbers[0], numbers[1], std::string(name)});
  }
  return board;
}

std::string lapSeconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", ms / 1000.0);
  return text;
}

}  // namespace dh
