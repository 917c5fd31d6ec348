/*
 * Loads a folder of web files into memory once, then answers requests from that map without going
 * back to the disk. The constructor walks the folder and stores each file with its header values
 * and any compressed copies worth sending; if reading fails, it sets the error and leaves the map
 * empty. After that, answer() only looks things up, and its reply points into the map, so the
 * StaticFiles object must outlive the replies it gives.
 */
#include "server/http/static_files.hpp"

#include <fstream>
#include <sstream>

namespace dh::server {

namespace fs = std::filesystem;

namespace {

// Null means the file could not be opened; an empty file gives an empty string, so callers can
// tell the two apart.
std::shared_ptr<const std::string> readWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream text;
  text << in.rdbuf();
  return std::make_shared<const std::string>(std::move(text).str());
}

bool endsWith(std::string_view text, std::string_view tail) {
  // The size test comes first because the subtraction would wrap round for a text shorter than the
  // tail.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// `wanted` ("gzip", "br") as one of the listed codings, or "*", not refused with q=0.
bool accepts(std::string_view header, std::string_view wanted) {
  std::size_t start = 0;
  while (start <= header.size()) {
    // After the last comma find gives npos, which min turns into the header's length; start then
    // moves past the end and the loop stops.
    const std::size_t comma = std::min(header.find(',', start), header.size());
    std::string_view item = header.substr(start, comma - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const std::size_t semicolon = item.find(';');
    std::string_view coding = item.substr(0, semicolon);
    while (!coding.empty() && coding.back() == ' ') coding.remove_suffix(1);
    if (coding == wanted || coding == "*") {
      std::string_view params = semicolon == std::string_view::npos ? "" : item.substr(semicolon + 1);
      // A zero weight is q=0 with no digit from 1 to 9 after it: "q=0.000" refuses the coding,
      // while "q=0.5" does not, because the 5 is found.
      const bool refused = params.find("q=0") != std::string_view::npos &&
                           params.find_first_of("123456789", params.find("q=0")) == std::string_view::npos;
      if (!refused) return true;
    }
    start = comma + 1;
  }
  return false;
}

// The compressed copy of a file beside it, when there is one and it is smaller.
std::shared_ptr<const std::string> smallerCopy(const fs::path& copy, const std::string& original) {
  std::error_code ec;
  if (!fs::is_regular_file(copy, ec)) return nullptr;
  auto compressed = readWhole(copy);
  // A copy of equal size is dropped as well, since unpacking it would gain nothing.
  return compressed && compressed->size() < original.size() ? compressed : nullptr;
}

}  // namespace

std::string StaticFiles::contentTypeOf(const std::string& name) {
  struct Type {
    std::string_view ending, type;
  };
  static constexpr Type kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".webmanifest", "application/manifest+json"},
      {".json", "application/json"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".css", "text/css; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
  };
  for (const Type& t : kTypes)
    if (endsWith(name, t.ending)) return std::string(t.type);
  return "application/octet-stream";
}

std::string StaticFiles::cacheControlOf(const std::string& name) {
  // NAME.HASH.EXT with a hash of 12 or more lower-case hexadecimal digits.
  const std::size_t lastDot = name.rfind('.');
  // A dot at position 0 is ruled out because lastDot - 1 would wrap and make rfind search the
  // whole name again.
  const std::size_t hashDot =
      lastDot == std::string::npos || lastDot == 0 ? std::string::npos : name.rfind('.', lastDot - 1);
  if (hashDot != std::string::npos) {
    // In "durnholt.3f9a2c41d0be.wasm" the dots are at 8 and 21, so the hash is 21 - 8 - 1 = 12
    // characters, just long enough; "app.min.js" gives "min" and stays "no-cache".
    const std::string_view hash = std::string_view(name).substr(hashDot + 1, lastDot - hashDot - 1);
    bool hashed = hash.size() >= 12;
    for (char c : hash) hashed = hashed && isHexDigit(c);
    if (hashed) return "public, max-age=31536000, immutable";
  }
  return "no-cache";
}

StaticFiles::StaticFiles(const fs::path& folder, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = "--web " + folder.string() + " is not a folder";
    return;
  }
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string relative = fs::relative(it->path(), folder, ec).generic_string();
    if (endsWith(relative, ".gz") || endsWith(relative, ".br"))
      continue;  // served in place of the file beside it
    StaticFile file;
    file.body = readWhole(it->path());
    if (!file.body) {
      error = "cannot read " + it->path().string();
      // Files loaded so far are dropped, so a folder is served whole or not at all.
      files_.clear();
      return;
    }
    file.contentType = contentTypeOf(relative);
    // Only the last part of the path is passed, so dots in folder names cannot be taken for those
    // around a hash.
    file.cacheControl = cacheControlOf(it->path().filename().string());
    file.gzipBody = smallerCopy(it->path().string() + ".gz", *file.body);
    file.brotliBody = smallerCopy(it->path().string() + ".br", *file.body);
    files_.emplace("/" + relative, std::move(file));
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    files_.clear();
  }
}

std::optional<StaticReply> StaticFiles::answer(std::string_view method, std::string_view target,
                                               std::string_view acceptEncoding) const {
  std::string_view path = target.substr(0, target.find_first_of("?#"));
  // This compares only the leading characters, so "/playful" passes too; it leaves "ful", which
  // matches no key because the keys begin with a slash.
  if (path.substr(0, kGamePath.size()) != kGamePath) return std::nullopt;
  path.remove_prefix(kGamePath.size());
  StaticReply reply;
  if (path.empty()) {
    // The page's own addresses are relative to its folder, so it must be opened as one.
    reply.status = 301;
    reply.location = std::string(kGamePath) + "/";
    return reply;
  }
  if (path == "/") path = "/index.html";
  const auto found = files_.find(path);
  if (found == files_.end()) return std::nullopt;
  // The method is checked after the lookup, so a POST to an unknown path still goes on to the race
  // service and only a path that names a file gets 405.
  if (method != "GET" && method != "HEAD") {
    reply.status = 405;
    return reply;
  }
  reply.file = &found->second;
  reply.headOnly = method == "HEAD";
  const StaticFile& file = found->second;
  if (file.brotliBody && accepts(acceptEncoding, "br"))
    reply.encoding = "br";
  else if (file.gzipBody && accepts(acceptEncoding, "gzip"))
    reply.encoding = "gzip";
  return reply;
}

}  // namespace dh::server
