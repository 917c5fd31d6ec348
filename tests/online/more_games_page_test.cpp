// The more-games page the race service serves, as the game's more-games view reads it: its
// link to the game is an app link that opens the game's own store page.
#include <regex>

#include "build_settings.hpp"
#include "menus/more_games_links.hpp"
#include "tests/online/online_fixture.hpp"

namespace dh::testing {
namespace {

using MoreGamesPage = OnlineTest;

TEST_F(MoreGamesPage, TheServicesPageLinksToTheGamesStorePageThroughAnAppLink) {
  const auto page = client().get("/apps/android.asp?game=marlok2");
  ASSERT_EQ(page.status, 200);
  std::smatch link;
  ASSERT_TRUE(std::regex_search(page.body, link,
                                std::regex("href=\"(" + std::string(settings::appLinkScheme) + ":[^\"]*)\"")))
      << page.body;
  const auto verdict = moregames::judgeRequest({.url = link[1]});
  EXPECT_TRUE(verdict.load);
  ASSERT_TRUE(verdict.storePage.has_value());
  EXPECT_EQ(*verdict.storePage, moregames::storePageOf(settings::storeId));
  // The page's other links stay in the view.
  EXPECT_FALSE(moregames::judgeRequest({.url = serverUrl() + "/"}).storePage.has_value());
}

}  // namespace
}  // namespace dh::testing
