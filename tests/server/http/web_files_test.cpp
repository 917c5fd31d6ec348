// The browser build served by the race service (--web DIR): the right types, brotli or gzip when
// worth it and accepted, a year of caching only for content-hashed names, and the protocol
// on the same origin as before.
#include <gtest/gtest.h>

#include <fstream>

#include "server/http/static_files.hpp"
#include "tests/server/support/http_client.hpp"
#include "tests/server/support/server_process.hpp"

namespace dh::test {
namespace {

using server::StaticFiles;

// Both functions are asked by name alone: no file is read and no server runs. The table's year of
// caching goes to names with a part between two dots made of lower-case hexadecimal digits. Parts
// of 12 and 16 digits count, one of 11 does not, and nothing need stand in front of the first dot.
// A wrong yes here would be costly, as browsers would keep an old file for a year under a name
// that can change.
TEST(WebFiles, TypesAndCacheLifetimesByName) {
  struct Case {
    const char* name;
    const char* type;
    bool cachedForAYear;
  };
  const Case cases[] = {
      {"index.html", "text/html; charset=utf-8", false},
      {"durnholt.3f9a2c41d0be.js", "text/javascript; charset=utf-8", true},
      {"durnholt.3f9a2c41d0be.wasm", "application/wasm", true},
      {"durnholt.3f9a2c41d0be.data", "application/octet-stream", true},
      {"track3.0123456789abcdef.data", "application/octet-stream", true},
      {"manifest.webmanifest", "application/manifest+json", false},
      {"service-worker.js", "text/javascript; charset=utf-8", false},
      {"icon-192.png", "image/png", false},
      {"durnholt.3f9a2c41d0b.js", "text/javascript; charset=utf-8", false},   // 11 digits: no hash
      {"durnholt.3F9A2C41D0BE.js", "text/javascript; charset=utf-8", false},  // not lower case
      {"durnholt.3f9a2c41d0bz.js", "text/javascript; charset=utf-8", false},  // not hexadecimal
      {".3f9a2c41d0be.js", "text/javascript; charset=utf-8", true},
      {"README", "application/octet-stream", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StaticFiles::contentTypeOf(c.name), c.type) << c.name;
    // Compared as whole header values. The 31536000 seconds are 365 days of 86400 seconds.
    EXPECT_EQ(StaticFiles::cacheControlOf(c.name),
              c.cachedForAYear ? "public, max-age=31536000, immutable" : "no-cache")
        << c.name;
  }
}

// The head and body of a raw reply.
struct RawReply {
  std::string head, body;
  // Looks for one whole line with a line break on both sides, so a longer value with the same
  // start does not match. The status line has no break before it and is never found. Letter case
  // and the single space after the colon count.
  bool has(const std::string& header) const {
    return head.find("\r\n" + header + "\r\n") != std::string::npos;
  }
};
// Cuts at the first blank line, so a raw text with several replies would leave all the later ones
// in the body. Without a blank line everything goes into the head, where a failed check can print
// it.
RawReply split(const std::string& raw) {
  const auto end = raw.find("\r\n\r\n");
  if (end == std::string::npos) return {raw, ""};
  // The head keeps the line break of its last field, which has() needs to find that field; the
  // body starts after all four characters. In "HTTP/1.1 200 OK\r\nA: b\r\n\r\nhi" the blank line
  // is found at 21, the head is the first 23 characters and the body starts at 25.
  return {raw.substr(0, end + 2), raw.substr(end + 4)};
}

// Each test gets its own server and a small site folder, filled before the server starts. The
// compressed copies are plain words, not real gzip or brotli, so a reply's body tells which of the
// files was sent.
class WebFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto site = server.folder() / "site";
    std::filesystem::create_directories(site / "more");
    write(site / "index.html", "<!doctype html><title>page</title>");
    write(site / "durnholt.0123456789ab.wasm", kWasm);
    write(site / "durnholt.0123456789ab.wasm.gz", kWasmGz);
    write(site / "durnholt.0123456789ab.js", "var x;");
    // 46 bytes against the 6 of the script itself, so this copy must not be sent even to a client
    // that accepts gzip.
    write(site / "durnholt.0123456789ab.js.gz", "a compressed copy that is longer than the file");
    write(site / "more/track1.0123456789ab.data", "track");
    write(site / "durnholt.0123456789ab.data", kData);
    write(site / "durnholt.0123456789ab.data.gz", "gzipped data");
    write(site / "durnholt.0123456789ab.data.br", "brotli data");
    // A fatal failure here makes GoogleTest skip the test body, so no request goes to a server
    // that did not start.
    ASSERT_TRUE(server.start({"--web", site.string()})) << server.log();
  }
  // The temporary stream closes at the end of the statement, so the file is complete on return.
  // The folder must exist already: a failed open is not reported here.
  static void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // Each line in `headers` must bring its own line break, since only the blank line that ends the
  // head is added after it. The connection is asked to close, so one reply comes back for split().
  RawReply request(const std::string& method, const std::string& target, const std::string& headers = "") {
    return split(
        HttpClient(server.port())
            .raw(method + " " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + headers + "\r\n"));
  }
  // 43 bytes, the length the HEAD case expects; its gzip copy has 5 and so is worth sending.
  static constexpr const char* kWasm = "0123456789 0123456789 0123456789 0123456789";
  static constexpr const char* kWasmGz = "short";
  static constexpr const char* kData = "the data of the first screens, as it is, uncompressed";
  ServerProcess server;
};

TEST_F(WebFilesTest, ServesEachFileWithItsTypeLifetimeAndCoding) {
  struct Case {
    const char* what;
    const char* method;
    const char* target;
    const char* headers;
    const char* status;
    // Null leaves the body unchecked, while an empty string demands an empty one, as the HEAD
    // cases do.
    const char* body;  // nullptr: no body
    std::vector<const char*> headerLines;
    // Only these exact lines must be missing: ruling out gzip says nothing about br, so cases that
    // expect the plain file of two copies list both.
    std::vector<const char*> absentLines;
  };
  // The order of names in Accept-Encoding does not decide: "gzip, deflate, br, zstd" still gets
  // the 11 bytes of the brotli copy. A coding with q=0 counts as refused. Vary is expected on
  // plain replies too where a copy exists, because a shared cache could otherwise hand one
  // client's coding to another.
  const Case cases[] = {
      {"the page in the game's folder",
       "GET",
       "/play/",
       "",
       "200",
       "<!doctype html><title>page</title>",
       {"Content-Type: text/html; charset=utf-8", "Cache-Control: no-cache"},
       {"Content-Encoding: gzip"}},
      {"gzip accepted",
       "GET",
       "/play/durnholt.0123456789ab.wasm",
       "Accept-Encoding: br, gzip, deflate\r\n",
       "200",
       kWasmGz,
       {"Content-Type: application/wasm", "Content-Encoding: gzip", "Vary: Accept-Encoding",
        "Cache-Control: public, max-age=31536000, immutable"},
       {}},
      {"no gzip asked",
       "GET",
       "/play/durnholt.0123456789ab.wasm",
       "",
       "200",
       kWasm,
       {"Vary: Accept-Encoding"},
       {"Content-Encoding: gzip"}},
      {"gzip refused",
       "GET",
       "/play/durnholt.0123456789ab.wasm",
       "Accept-Encoding: gzip;q=0, br\r\n",
       "200",
       kWasm,
       {},
       {"Content-Encoding: gzip"}},
      {"brotli before gzip where both are accepted",
       "GET",
       "/play/durnholt.0123456789ab.data",
       "Accept-Encoding: gzip, deflate, br, zstd\r\n",
       "200",
       "brotli data",
       {"Content-Encoding: br", "Vary: Accept-Encoding", "Content-Length: 11"},
       {"Content-Encoding: gzip"}},
      {"brotli refused: gzip",
       "GET",
       "/play/durnholt.0123456789ab.data",
       "Accept-Encoding: br;q=0, gzip\r\n",
       "200",
       "gzipped data",
       {"Content-Encoding: gzip", "Vary: Accept-Encoding"},
       {"Content-Encoding: br"}},
      {"brotli alone (a plain-http browser asks for gzip only, so this is https or localhost)",
       "GET",
       "/play/durnholt.0123456789ab.data",
       "Accept-Encoding: br\r\n",
       "200",
       "brotli data",
       {"Content-Encoding: br"},
       {}},
      {"no coding asked of a file with both copies",
       "GET",
       "/play/durnholt.0123456789ab.data",
       "",
       "200",
       kData,
       {"Vary: Accept-Encoding"},
       {"Content-Encoding: br", "Content-Encoding: gzip"}},
      {"the brotli copy alone is asked for when the file has none",
       "GET",
       "/play/durnholt.0123456789ab.wasm",
       "Accept-Encoding: br\r\n",
       "200",
       kWasm,
       {"Vary: Accept-Encoding"},
       {"Content-Encoding: br", "Content-Encoding: gzip"}},
      {"head of a brotli reply: the length of what a GET sends",
       "HEAD",
       "/play/durnholt.0123456789ab.data",
       "Accept-Encoding: br\r\n",
       "200",
       "",
       {"Content-Encoding: br", "Content-Length: 11"},
       {}},
      {"the .br itself is not a file of the site",
       "GET",
       "/play/durnholt.0123456789ab.data.br",
       "",
       "404",
       nullptr,
       {},
       {}},
      {"a compressed copy that is no smaller",
       "GET",
       "/play/durnholt.0123456789ab.js",
       "Accept-Encoding: gzip\r\n",
       "200",
       "var x;",
       {"Content-Type: text/javascript; charset=utf-8"},
       {"Content-Encoding: gzip"}},
      {"a query is ignored", "GET", "/play/durnholt.0123456789ab.js?v=2", "", "200", "var x;", {}, {}},
      {"a sub-folder",
       "GET",
       "/play/more/track1.0123456789ab.data",
       "",
       "200",
       "track",
       {"Content-Type: application/octet-stream"},
       {}},
      {"head", "HEAD", "/play/durnholt.0123456789ab.wasm", "", "200", "", {"Content-Length: 43"}, {}},
      {"a file is only read",
       "POST",
       "/play/index.html",
       "Content-Length: 0\r\n",
       "405",
       nullptr,
       {"Allow: GET, HEAD"},
       {}},
      {"the .gz itself is not a file of the site",
       "GET",
       "/play/durnholt.0123456789ab.wasm.gz",
       "",
       "404",
       nullptr,
       {},
       {}},
      {"outside the folder", "GET", "/play/../races.db", "", "404", nullptr, {}, {}},
      {"the game's folder without its slash: the page's relative addresses need it",
       "GET",
       "/play",
       "",
       "301",
       nullptr,
       {"Location: /play/"},
       {}},
      {"a file of the build is not served outside the game's folder",
       "GET",
       "/durnholt.0123456789ab.js",
       "",
       "404",
       nullptr,
       {},
       {"Cache-Control: public, max-age=31536000, immutable"}},
      {"the protocol goes on",
       "GET",
       "/marlok2/download.php",
       "",
       "400",
       nullptr,
       {},
       {"Cache-Control: no-cache"}},
  };
  for (const Case& c : cases) {
    const RawReply reply = request(c.method, c.target, c.headers);
    // Twelve characters are "HTTP/1.1 " and the three digits of the status; the reason phrase is
    // left open.
    EXPECT_EQ(reply.head.substr(0, 12), std::string("HTTP/1.1 ") + c.status) << c.what << "\n" << reply.head;
    if (c.body) EXPECT_EQ(reply.body, c.body) << c.what;
    for (const char* line : c.headerLines)
      EXPECT_TRUE(reply.has(line)) << c.what << ": " << line << "\n" << reply.head;
    for (const char* line : c.absentLines) EXPECT_FALSE(reply.has(line)) << c.what << ": " << line;
  }
  // The root stays the site of the races: the game's page does not hide it.
  const RawReply home = request("GET", "/");
  EXPECT_EQ(home.head.substr(0, 12), "HTTP/1.1 200") << home.head;
  EXPECT_NE(home.body, "<!doctype html><title>page</title>");
  // The game's page has a doctype but no "<html" tag, so this check tells the two pages apart as
  // well.
  EXPECT_NE(home.body.find("<html"), std::string::npos) << home.body.substr(0, 200);
}

// Uses no fixture, because WebFilesTest would create the folder and start the server first. The
// start must fail and the log must give the reason.
TEST(WebFilesStart, AMissingFolderStopsTheServer) {
  ServerProcess server;
  EXPECT_FALSE(server.start({"--web", (server.folder() / "no-such-folder").string()}));
  EXPECT_NE(server.log().find("is not a folder"), std::string::npos) << server.log();
}

}  // namespace
}  // namespace dh::test
