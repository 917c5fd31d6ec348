/*
 * Fills a map from URL path to bytes once, in the constructor, and answers lookups from memory
 * after that. The built-in style sheet and script go in first, then each track picture that can be
 * read, all through add(), which works out the ETag at the same time. Nothing changes the map
 * after construction, so the pointers find() hands out stay good as long as the SiteFiles object
 * lives.
 */
#include "server/site/site_files.hpp"

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "log/log.hpp"
#include "race/data/game_counts.hpp"
#include "server/site/page_cache.hpp"

namespace dh::server::site {

extern const std::string_view kSiteCss;
extern const std::string_view kRaceJs;

namespace {

// An empty file gives an empty string; only a file that cannot be opened gives nullopt.
std::optional<std::string> readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

SiteFiles::SiteFiles(const std::filesystem::path& assets) {
  add("/site/site.css", std::string(kSiteCss), "text/css; charset=utf-8");
  add("/site/race.js", std::string(kRaceJs), "text/javascript; charset=utf-8");
  int missing = 0;
  for (int track = 1; track <= kTracks; ++track) {
    const std::string folder = "images/track" + std::to_string(track) + "/";
    std::vector<std::pair<std::string, std::string>> pictures{{"track.png", "image/png"},
                                                              {"map.png", "image/png"}};
    for (int tile = 1; tile <= 8; ++tile)
      pictures.push_back({"track_0" + std::to_string(tile) + ".jpg", "image/jpeg"});
    for (const auto& [name, type] : pictures) {
      auto bytes = readWhole(assets / folder / name);
      // A missing picture is only counted here, so one warning covers them all and the site still
      // starts.
      if (!bytes) {
        ++missing;
        continue;
      }
      add("/" + folder + name, std::move(*bytes), type);
      ++pictures_;
    }
  }
  if (missing > 0)
    log::warn("site", missing, " track pictures missing under ", assets.string(), "; their pages show none");
}

void SiteFiles::add(std::string path, std::string bytes, std::string contentType) {
  SiteFile file;
  // The ETag must be taken before the next line moves the bytes away.
  file.etag = etagOf(bytes);
  file.bytes = std::make_shared<const std::string>(std::move(bytes));
  file.contentType = std::move(contentType);
  files_[std::move(path)] = std::move(file);
}

const SiteFile* SiteFiles::find(std::string_view path) const {
  const auto found = files_.find(path);
  return found == files_.end() ? nullptr : &found->second;
}

}  // namespace dh::server::site
