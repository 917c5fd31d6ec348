#pragma once
// The rule for the pages of the more-games view: every request of the view is asked here
// first. A failed request stops the view and shows the error text; an app link (the scheme
// word, a colon, a store identifier and one closing character) opens that game's store page;
// everything else loads.
#include <optional>
#include <string>
#include <string_view>

#include "build_settings.hpp"

namespace dh::moregames {

// The app-link scheme word of the maker's pages (six letters) and the maker's package prefix
// for store identifiers.
inline constexpr std::string_view kAppLinkScheme = settings::appLinkScheme;
inline constexpr std::string_view kPackagePrefix = settings::packagePrefix;
static_assert(kAppLinkScheme.size() == 6, "links are cut after the scheme word and its colon");

struct PageRequest {
  std::string url;
  bool isError = false;
};

struct RequestVerdict {
  bool load = true;                      // false stops the view
  bool showError = false;                // fade the error text in
  std::optional<std::string> storePage;  // open this in the store application
};

// The store page of a game by its store identifier, on the store of this game's own page.
std::string storePageOf(const std::string& storeId);

RequestVerdict judgeRequest(const PageRequest& request);

}  // namespace dh::moregames
