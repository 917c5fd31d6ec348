#pragma once
// Every limit the service counts requests against, declared once: the per-address rate limits
// (`--rate`) and the service-wide budgets (`--budget`), each kind with the name the command line
// and /metrics use, what it counts (the refusal's words) and its default. The options, their
// help and error texts, the metrics' labels and server/README.md follow these tables
// (tests/server/limits/limit_kinds_test.cpp holds them to it).
#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dh::server {

struct RateRule {
  int burst = 0;  // 0: no limit for this kind
  std::chrono::seconds period{0};
};

struct LimitKind {
  std::string_view name;    // on the command line and in /metrics: "signup"
  std::string_view counts;  // what a refusal says there were too many of: "sign-ups"
  RateRule defaults;
};

// Per address. Defaults sized for players, not for scripts. A phone signs up once; a household
// or a campus behind one address signs up a few at once. A name is changed now and then (and
// an identity asked of a board or for its account's name costs the same, so neither is a
// faster oracle of identities than a rename). A race lasts over a minute, so a player uploads at most about
// one a minute.
enum class RateKind { SignUp, NameChange, Upload, Lap };
inline constexpr LimitKind kRateKindTable[] = {
    {"signup", "sign-ups", {10, std::chrono::seconds(600)}},   // 10, then one a minute
    {"name", "name changes", {10, std::chrono::seconds(60)}},  // 10, then one every 6 s
    {"upload", "uploads", {20, std::chrono::seconds(300)}},    // 20, then one every 15 s
    {"lap",
     "laps",
     {40, std::chrono::seconds(120)}},  // a few players' ten boards at once, then one every 3 s
};
inline constexpr std::size_t kRateKinds = std::size(kRateKindTable);
static_assert(kRateKinds == static_cast<std::size_t>(RateKind::Lap) + 1, "a rate kind without its row");

// For the whole service, whatever the number of addresses: sign-ups (each is a row of the
// store) and answers to identities the service never handed out (each is a guess at one).
// Between them a million addresses sign up or guess no faster than one.
enum class BudgetKind { SignUp, UnknownIdentity };
inline constexpr LimitKind kBudgetKindTable[] = {
    {"signup", "sign-ups", {1200, std::chrono::seconds(600)}},  // 1,200, then two a second
    {"identity",
     "requests with unknown identities",
     {3000, std::chrono::seconds(300)}},  // 3,000, then ten a second
};
inline constexpr std::size_t kBudgetKinds = std::size(kBudgetKindTable);
static_assert(kBudgetKinds == static_cast<std::size_t>(BudgetKind::UnknownIdentity) + 1,
              "a budget kind without its row");

// The rules in force for one table's kinds: the defaults until the command line changes them.
template <class Kind, std::size_t N>
struct LimitRules {
  explicit constexpr LimitRules(const LimitKind (&table)[N]) {
    for (std::size_t i = 0; i < N; ++i) rules[i] = table[i].defaults;
  }
  std::array<RateRule, N> rules{};
  RateRule& operator[](Kind kind) { return rules[static_cast<std::size_t>(kind)]; }
  const RateRule& operator[](Kind kind) const { return rules[static_cast<std::size_t>(kind)]; }
};

struct RateRules : LimitRules<RateKind, kRateKinds> {
  constexpr RateRules() : LimitRules(kRateKindTable) {}
};
struct BudgetRules : LimitRules<BudgetKind, kBudgetKinds> {
  constexpr BudgetRules() : LimitRules(kBudgetKindTable) {}
};

std::string_view rateKindName(RateKind kind);      // "signup", "name", "upload", "lap"
std::string_view budgetKindName(BudgetKind kind);  // "signup", "identity"

// The index in `table` of the kind named `name`.
std::optional<std::size_t> limitKindNamed(std::span<const LimitKind> table, std::string_view name);

// Parses "KIND=COUNT/SECONDS" (signup=10/600) into `rules`, a kind of `table`; false when it is
// not that.
bool parseLimitRule(std::string_view text, std::span<const LimitKind> table, std::span<RateRule> rules);
inline bool parseRateRule(std::string_view text, RateRules& rules) {
  return parseLimitRule(text, kRateKindTable, rules.rules);
}
inline bool parseBudgetRule(std::string_view text, BudgetRules& rules) {
  return parseLimitRule(text, kBudgetKindTable, rules.rules);
}

// "signup, name, upload or lap": the kinds of a table, for an error text.
std::string limitKindNames(std::span<const LimitKind> table);
// "signup=10/600, name=10/60, ...": the defaults of a table, for the help text.
std::string limitDefaults(std::span<const LimitKind> table);

}  // namespace dh::server
