/*
 * Looks up, parses and prints the limit kinds from their tables, so the option names, the error
 * texts and the help share one source. A kind's position in its table is also its enum value and
 * its index into the rules.
 */
#include "server/limits/limit_kinds.hpp"

#include "formats/numbers.hpp"

namespace dh::server {

std::string_view rateKindName(RateKind kind) {
  // The rows must stand in the enum's order; the static_assert beside the table compares only
  // their number.
  return kRateKindTable[static_cast<std::size_t>(kind)].name;
}

std::string_view budgetKindName(BudgetKind kind) {
  return kBudgetKindTable[static_cast<std::size_t>(kind)].name;
}

std::optional<std::size_t> limitKindNamed(std::span<const LimitKind> table, std::string_view name) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].name == name) return i;
  return std::nullopt;
}

bool parseLimitRule(std::string_view text, std::span<const LimitKind> table, std::span<RateRule> rules) {
  const auto equals = text.find('=');
  const auto slash = text.find('/');
  // For "signup=10/600" equals is 6 and slash is 9, so the count is the two characters from 7. A
  // slash before the equals sign is refused, which keeps that length from wrapping below zero.
  if (equals == std::string_view::npos || slash == std::string_view::npos || slash < equals) return false;
  const auto kind = limitKindNamed(table, text.substr(0, equals));
  const auto count = format::parseWhole(text.substr(equals + 1, slash - equals - 1));
  const auto seconds = format::parseWhole(text.substr(slash + 1));
  if (!kind || !count || !seconds || *count < 0 || *count > 1'000'000 || *seconds < 1 || *seconds > 86'400)
    return false;
  // Written only after every check, so a refused text leaves the rules as they were. The span
  // needs an entry for each table row.
  rules[*kind] = {static_cast<int>(*count), std::chrono::seconds(*seconds)};
  return true;
}

std::string limitKindNames(std::span<const LimitKind> table) {
  std::string names;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i > 0) names += i + 1 == table.size() ? " or " : ", ";
    names += table[i].name;
  }
  return names;
}

std::string limitDefaults(std::span<const LimitKind> table) {
  std::string defaults;
  for (const LimitKind& kind : table) {
    if (!defaults.empty()) defaults += ", ";
    defaults += std::string(kind.name) + "=" + std::to_string(kind.defaults.burst) + "/" +
                std::to_string(kind.defaults.period.count());
  }
  return defaults;
}

}  // namespace dh::server
