#pragma once
// The game's client of the online race service: one call per request, each answering once on
// the game thread with the reply already read. A request that does not complete, and a reply
// that is not what the service sends, both arrive as a failure (nullopt or `failed`), so the
// screens have one failure path per request.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "online/protocol/replies.hpp"
#include "online/protocol/requests.hpp"
#include "platform/files/files.hpp"
#include "platform/net/http_client.hpp"

namespace dh::online {

enum class NameChange { Accepted, Taken, Refused, Failed };

// What the service said of an identity asked for its account's name.
struct AccountLookup {
  enum class Outcome { Found, Unknown, Refused, Failed } outcome = Outcome::Failed;
  std::string name;     // Found: the account's name
  std::string refusal;  // Refused: the service's reason (a limit, say)
};

// What became of an upload. A refusal carries the service's reason, ready to show, and whether
// sending the same race again may succeed (a limit or a fault of the service) or cannot (the
// race or the identity was refused).
struct UploadOutcome {
  bool stored = false;
  std::string refusal;  // empty: stored, or the service could not be reached
  bool mayPassLater = true;
};

class RaceServiceClient {
 public:
  RaceServiceClient(HttpClient& net, std::string baseUrl) : net_(net), baseUrl_(std::move(baseUrl)) {}

  // Without a reply, `refusal` holds the service's reason when it turned the sign-up away (a
  // limit, say), and is empty when it could not be reached.
  RequestId signUp(std::int64_t currentUserId,
                   std::function<void(std::optional<SignUpReply>, const std::string& refusal)> done);
  // NameChange::Refused comes with the service's reason.
  RequestId changeName(std::int64_t userId, const std::string& strippedName,
                       std::function<void(NameChange, const std::string& refusal)> done);
  // The name of the account `userId` names (a recovery code's identity).
  RequestId accountName(std::int64_t userId, std::function<void(const AccountLookup&)> done);
  // A failed or unreadable list arrives with the outcome Malformed.
  RequestId raceList(int track, long page, std::function<void(const ListReply&)> done);
  RequestId search(const std::string& strippedName, long page, bool paging, bool nextPage,
                   std::function<void(const ListReply&)> done);
  RequestId download(double raceId, std::function<void(std::optional<std::vector<std::string>>)> done);
  RequestId upload(const UploadFields& fields, std::function<void(const UploadOutcome&)> done);

 private:
  RequestId post(const protocol::Request& request, const format::Form& form,
                 std::function<void(const HttpReply&)> onReply);
  HttpClient& net_;
  std::string baseUrl_;
};

// The upload routine: reads the whole recording file from the documents folder, fills in the
// recording and sends the upload. When the file cannot be read nothing is sent and `done` is
// called at once with an outcome that is not stored. Returns false in that case.
bool uploadBinary(Files& files, std::string_view fileName, RaceServiceClient& client, UploadFields fields,
                  std::function<void(const UploadOutcome&)> done);

}  // namespace dh::online
