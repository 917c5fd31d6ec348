// Whole requests through the race service's protocol on an in-memory store: the first line of
// the input picks the path, the rest is the body. The service answers everything, never crashes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/protocol.hpp"
#include "server/service/race_service.hpp"
#include "server/store/sqlite/sqlite_store.hpp"
#include "server/verify/engine_drive.hpp"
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
  static dh::server::EngineRaceDriver driver;
  static CountingIdentities identities;
  // Older games' uploads are path-checked here, so the fuzzer reaches both checks.
  static dh::server::RaceService service(store, {driver, pathCheck, true}, identities);
  if (size == 0) return 0;
  // Every declared request (the leaderboards' find no part attached here and answer 404).
  const dh::protocol::Request& request =
      *dh::protocol::kRequests[data[0] % std::size(dh::protocol::kRequests)];
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  const bool isGet = request.method == dh::protocol::Method::Get;
  std::string target(request.path);
  // A GET carries the rest as its query, after its first field's name.
  if (isGet && !request.fields.empty()) target += "?" + std::string(request.fields.front().name) + "=";
  if (isGet) target.append(body);
  const auto reply = service.handle({isGet ? "GET" : "POST", target, isGet ? std::string_view() : body});
  if (reply.status < 200 || reply.status > 599 || (reply.body.empty() && !reply.sharedBody)) std::abort();
  return 0;
}
