#pragma once
// The files of the site, held in memory: its style sheet and script (built into the
// service) and the track pictures from the game's generated assets (read once at start-up).
// Only these names are served; no part of a request ever becomes a file path.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace dh::server::site {

struct SiteFile {
  std::shared_ptr<const std::string> bytes;
  std::string contentType;
  std::string etag;
};

class SiteFiles {
 public:
  // Reads the pictures of the ten tracks under `assets` (the folder holding images/); missing
  // pictures are left out (and logged).
  explicit SiteFiles(const std::filesystem::path& assets);

  const SiteFile* find(std::string_view path) const;
  std::size_t pictures() const { return pictures_; }

 private:
  void add(std::string path, std::string bytes, std::string contentType);
  std::map<std::string, SiteFile, std::less<>> files_;
  std::size_t pictures_ = 0;
};

}  // namespace dh::server::site
