#include "menus/more_games_links.hpp"

#include "build_settings.hpp"

namespace dh::moregames {

namespace {
constexpr size_t kSchemeAndColon = kAppLinkScheme.size() + 1;

// A store identifier is letters, digits, dots and underscores. Anything else in a link of a
// downloaded page (a slash, a query, a space) is not carried into an address.
bool isStoreIdentifier(std::string_view id) {
  if (id.empty()) return false;
  for (char c : id) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}
}  // namespace

std::string storePageOf(const std::string& storeId) {
  // The game's own store page ends with its identifier; another game's page is the same
  // address with the other identifier.
  std::string base = settings::storeUrl;
  const std::string own = settings::storeId;
  if (base.size() >= own.size() && base.compare(base.size() - own.size(), own.size(), own) == 0)
    base.erase(base.size() - own.size());
  else if (!base.empty() && base.back() != '/')
    base += '/';
  return base + storeId;
}

RequestVerdict judgeRequest(const PageRequest& request) {
  RequestVerdict verdict;
  if (request.isError) {
    verdict.load = false;
    verdict.showError = true;
    return verdict;
  }
  const std::string& url = request.url;
  if (url.rfind(kAppLinkScheme, 0) == 0 && url.size() > kSchemeAndColon + 1) {
    const std::string id =
        std::string(kPackagePrefix) + url.substr(kSchemeAndColon, url.size() - kSchemeAndColon - 1);
    if (isStoreIdentifier(id)) verdict.storePage = storePageOf(id);
  }
  return verdict;
}

}  // namespace dh::moregames
