#pragma once
// The browser build of the game, served by the race service from a folder (--web DIR) so the
// page and the protocol share one origin: the browser blocks replies from another origin.
// Every file is read once at start-up. A file with a content hash in its name (the build names
// them so) may be kept by browsers for a year; the page, its manifest and its service worker
// are checked again on every load. A file with a smaller "NAME.br" or "NAME.gz" beside it is
// sent compressed to a browser that accepts that coding, brotli first (a quarter smaller for
// the game's code; browsers ask for it on https and on the machine's own address).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace dh::server {

inline constexpr std::string_view kGamePath = "/play";

struct StaticFile {
  std::string contentType;
  std::string cacheControl;
  std::shared_ptr<const std::string> body;
  std::shared_ptr<const std::string> gzipBody;    // null when not worth it
  std::shared_ptr<const std::string> brotliBody;  // null when not worth it
  bool compressed() const { return gzipBody || brotliBody; }
};

// The reply to one request for a file.
struct StaticReply {
  int status = 200;
  std::string location;              // where a redirect (301) sends the browser
  const StaticFile* file = nullptr;  // null for a refused method
  std::string_view encoding;         // the Content-Encoding sent: "br", "gzip" or none
  bool headOnly = false;
  // What is sent of file: its compressed copy in `encoding`, or the file as it is.
  const std::shared_ptr<const std::string>& body() const {
    if (encoding == "br") return file->brotliBody;
    return encoding == "gzip" ? file->gzipBody : file->body;
  }
};

class StaticFiles {
 public:
  // Reads every file under `folder`; `error` set and nothing served when it cannot be read.
  StaticFiles(const std::filesystem::path& folder, std::string& error);

  // The game is served under kGamePath ("/play/" is its "/index.html"), so the site of the
  // races keeps the root and no file of the build can hide a path of the service. The reply
  // when `target` names a file of the folder, nullopt when it does not, so the request goes
  // on to the race service.
  std::optional<StaticReply> answer(std::string_view method, std::string_view target,
                                    std::string_view acceptEncoding) const;

  std::size_t count() const { return files_.size(); }

  // By the file's name: "application/wasm" for ".wasm", ...
  static std::string contentTypeOf(const std::string& name);
  // A year for names with a content hash ("durnholt.3f9a2c41d0be.wasm"), "no-cache" otherwise.
  static std::string cacheControlOf(const std::string& name);

 private:
  std::map<std::string, StaticFile, std::less<>> files_;  // by URL path: "/durnholt.3f9a2c41d0be.js"
};

}  // namespace dh::server
