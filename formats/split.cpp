/*
 * Scans forward with find and cuts a view at each separator; the string version runs on those
 * views and copies each one.
 */
#include "formats/split.hpp"

namespace dh::format {

std::vector<std::string_view> splitViews(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  if (text.empty()) return pieces;
  if (text.front() == separator) text.remove_prefix(1);
  std::size_t start = 0;
  // After a trailing separator `start` equals the size, find gives npos and nothing is pushed:
  // "a,,b," yields "a", "" and "b".
  while (start <= text.size()) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      if (start < text.size()) pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::vector<std::string> splitit(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (const auto piece : splitViews(text, separator)) pieces.emplace_back(piece);
  return pieces;
}

}  // namespace dh::format
