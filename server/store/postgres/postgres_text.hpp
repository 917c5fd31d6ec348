#pragma once
// A statement text written once for both stores: with SQLite's numbered parameters (?1, ?2,
// ...), turned at compile time into PostgreSQL's ($1, $2, ...). Declared at namespace scope,
// it keeps one address, which the connection's cache of prepared statements is keyed by.
#include <array>
#include <cstddef>

namespace dh::server {

template <std::size_t N>
class PostgresText {
 public:
  constexpr explicit PostgresText(const char (&sqlite)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      const bool parameter = sqlite[i] == '?' && i + 1 < N && sqlite[i + 1] >= '0' && sqlite[i + 1] <= '9';
      text_[i] = parameter ? '$' : sqlite[i];
    }
  }
  constexpr operator const char*() const { return text_.data(); }

 private:
  std::array<char, N> text_{};
};

}  // namespace dh::server
