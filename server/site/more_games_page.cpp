// The maker's more-games page, as the game's more-games screen shows it in its web view. A
// link to a game of the maker is an app link (the scheme word, a colon, the game's store
// identifier after the maker's package prefix, and a closing "/"), which the game turns into
// the store page of that game.
#include "build_settings.hpp"
#include "server/site/html.hpp"
#include "server/site/pages.hpp"

namespace dh::server::site {
namespace {

struct MakersGame {
  const char* name;
  const char* line;
  std::string_view storeId;
};

// The store identifier of this game, after the maker's package prefix.
std::string_view ownStoreName() {
  std::string_view id = settings::storeId;
  if (id.starts_with(settings::packagePrefix)) id.remove_prefix(settings::packagePrefix.size());
  return id;
}

}  // namespace

Page moreGamesPage() {
  const MakersGame games[] = {
      {"Durnholt", "Dirt-oval racing on ten speedways, against the ghosts of other drivers.", ownStoreName()},
  };
  std::string list;
  for (const auto& game : games) {
    list += "<li><a class=\"app\" href=\"" +
            escape(std::string(settings::appLinkScheme) + ":" + std::string(game.storeId) + "/") +
            "\"><strong>" + escape(game.name) + "</strong></a><span>" + escape(game.line) + "</span></li>\n";
  }
  const std::string main = "<h1>More games</h1>\n<ul class=\"games\">\n" + list +
                           "</ul>\n<p><a href=\"/\">Watch the fastest races of every speedway</a></p>\n";
  return {200, document("More games", main), {}};
}

}  // namespace dh::server::site
