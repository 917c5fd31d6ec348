// Whole requests through the race service's protocol on an in-memory store: the first line of
// the input picks the path, the rest is the body. The service answers everything, never crashes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/service/race_service.hpp"
#include "server/store/sqlite_store.hpp"
#include "server/verify/track_path_check.hpp"

namespace {

class CountingIdentities final : public dh::server::IdentitySource {
 public:
  dh::server::UserId next() override { return next_++; }

 private:
  dh::server::UserId next_ = std::int64_t(1) << 32;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static dh::server::SqliteStore store(":memory:", 1);
  static dh::server::TrackPathCheck pathCheck;
  static CountingIdentities identities;
  static dh::server::RaceService service(store, pathCheck, identities);
  static constexpr std::string_view kPaths[] = {"/marlok2/signup.php",           "/marlok2/updatename.php",
                                                "/marlok2/create.php",           "/marlok2/getraces.php",
                                                "/marlok2/searchraces2.php",     "/marlok2/searchraces.php",
                                                "/marlok2/download.php?RaceID=", "/health"};
  if (size == 0) return 0;
  const auto& path = kPaths[data[0] % std::size(kPaths)];
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool isGet = path.find("download") != std::string_view::npos || path == "/health";
  std::string target(path);
  if (isGet) target.append(body);
  const auto reply = service.handle({isGet ? "GET" : "POST", target, isGet ? std::string_view() : body});
  if (reply.status < 200 || reply.status > 599 || (reply.body.empty() && !reply.sharedBody)) std::abort();
  return 0;
}
