// The limits' kinds are declared once (server/limits/limit_kinds.hpp): the command line takes
// every kind by its name and says them all when it refuses one, the help gives each default,
// and the operator's README lists each kind with its default.
#include "server/limits/limit_kinds.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "server/options.hpp"

namespace dh::server {
namespace {

struct Table {
  const char* option;
  std::span<const LimitKind> kinds;
};
const Table kTables[] = {{"--rate", kRateKindTable}, {"--budget", kBudgetKindTable}};

std::string defaultOf(const LimitKind& kind) {
  return std::string(kind.name) + "=" + std::to_string(kind.defaults.burst) + "/" +
         std::to_string(kind.defaults.period.count());
}

std::optional<Options> parsed(const std::string& option, const std::string& value, std::string& error) {
  return parseOptions({"--db", "x.db", option, value}, error);
}

const RateRule& ruleOf(const Options& options, const std::string& option, std::size_t i) {
  return option == "--rate" ? options.rates.rules[i] : options.budgets.rules[i];
}

TEST(LimitKinds, TheCommandLineTakesEveryKindByItsNameAndNamesThemAllWhenItRefusesOne) {
  for (const Table& table : kTables) {
    for (std::size_t i = 0; i < table.kinds.size(); ++i) {
      std::string error;
      const auto options = parsed(table.option, std::string(table.kinds[i].name) + "=7/9", error);
      ASSERT_TRUE(options) << table.option << ' ' << table.kinds[i].name << ": " << error;
      EXPECT_EQ(ruleOf(*options, table.option, i).burst, 7);
      EXPECT_EQ(ruleOf(*options, table.option, i).period.count(), 9);
      // and the defaults of the other kinds stay
      for (std::size_t j = 0; j < table.kinds.size(); ++j)
        if (j != i) EXPECT_EQ(ruleOf(*options, table.option, j).burst, table.kinds[j].defaults.burst);
    }
    for (const char* wrong : {"nothing=1/1", "=1/1", "signup", "signup=1", "signup=1/0", "signup=-1/5"}) {
      std::string error;
      EXPECT_FALSE(parsed(table.option, wrong, error)) << table.option << ' ' << wrong;
      for (const LimitKind& kind : table.kinds) EXPECT_NE(error.find(kind.name), std::string::npos) << error;
    }
  }
}

TEST(LimitKinds, TheHelpAndTheReadmeGiveEachKindWithItsDefault) {
  std::ifstream file(std::string(DURNHOLT_SOURCE_DIR) + "/server/README.md");
  std::stringstream text;
  text << file.rdbuf();
  const std::string readme = text.str();
  const std::string help = usage();
  for (const Table& table : kTables) {
    // The README's row of the option, e.g. | `--rate KIND=COUNT/SECONDS` | ... |
    std::smatch row;
    ASSERT_TRUE(std::regex_search(readme, row, std::regex("\\| `" + std::string(table.option) + " [^\n]*")))
        << table.option;
    for (const LimitKind& kind : table.kinds) {
      EXPECT_NE(help.find(defaultOf(kind)), std::string::npos) << defaultOf(kind);
      EXPECT_NE(row.str().find("`" + defaultOf(kind) + "`"), std::string::npos)
          << defaultOf(kind) << " in " << row.str();
    }
  }
}

}  // namespace
}  // namespace dh::server
