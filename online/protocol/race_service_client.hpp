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

enum class NameChange { Accepted, Taken, Failed };

class RaceServiceClient {
 public:
  RaceServiceClient(HttpClient& net, std::string baseUrl) : net_(net), baseUrl_(std::move(baseUrl)) {}

  RequestId signUp(std::int64_t currentUserId, std::function<void(std::optional<SignUpReply>)> done);
  RequestId changeName(std::int64_t userId, const std::string& strippedName,
                       std::function<void(NameChange)> done);
  // A failed or unreadable list arrives with the outcome Malformed.
  RequestId raceList(int track, long page, std::function<void(const ListReply&)> done);
  RequestId search(const std::string& strippedName, long page, bool paging, bool nextPage,
                   std::function<void(const ListReply&)> done);
  RequestId download(double raceId, std::function<void(std::optional<std::vector<std::string>>)> done);
  // true when the service stored the race.
  RequestId upload(const UploadFields& fields, std::function<void(bool stored)> done);

 private:
  RequestId post(std::string_view path, const format::Form& form,
                 std::function<void(const HttpReply&)> onReply);
  HttpClient& net_;
  std::string baseUrl_;
};

// The upload routine: reads the whole recording file from the documents folder, fills in the
// recording and sends the upload. When the file cannot be read nothing is sent and `done` is
// called with false at once. Returns false in that case.
bool uploadBinary(Files& files, std::string_view fileName, RaceServiceClient& client, UploadFields fields,
                  std::function<void(bool stored)> done);

}  // namespace dh::online
