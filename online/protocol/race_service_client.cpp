/*
 * Turns each online request into a form post or a plain get, and each raw reply into a typed
 * result for the caller's callback. Every method follows the same path: build the form, send it,
 * check isError before reading the body, log a failure, then call done. The reply handlers hold
 * only that callback and not the client, so a caller whose screen may be gone has to guard its own
 * callback, as OnlineScene::whileShown does. uploadBinary sits on top and gathers the recorded
 * files before it calls upload.
 */
#include "online/protocol/race_service_client.hpp"

#include "log/log.hpp"
#include "online/protocol/names.hpp"

namespace dh::online {
namespace {

constexpr std::string_view kLog = "online";

// A failure in one log line: the path and why, never the body or an identity.
void logFailure(std::string_view what, const HttpReply& reply) {
  if (reply.isError)
    log::warn(kLog, what, " failed: ", reply.errorMessage);
  else
    log::warn(kLog, what, " refused or unreadable (HTTP ", reply.status, ")");
}

}  // namespace

RequestId RaceServiceClient::post(const protocol::Request& request, const format::Form& form,
                                  std::function<void(const HttpReply&)> onReply) {
  // The form is encoded before the request is handed over, so callers can pass a temporary form.
  return net_.postForm(serviceUrl(baseUrl_, request.path), format::formEncode(form), std::move(onReply));
}

RequestId RaceServiceClient::signUp(
    std::int64_t currentUserId, std::function<void(std::optional<SignUpReply>, const std::string&)> done) {
  return post(protocol::kSignUp, signUpForm(currentUserId), [done = std::move(done)](const HttpReply& r) {
    std::optional<SignUpReply> reply;
    if (!r.isError) reply = readSignUpReply(r.body);
    if (reply)
      log::info(kLog, "signed up as identity ", maskedIdentity(reply->userId));
    else
      logFailure("sign-up", r);
    // A reason is looked for only when a reply arrived but could not be read as a sign-up. On
    // success or a network error the callback gets an empty reason. This has to come before the
    // next line, which moves reply away.
    const auto refusal = reply || r.isError ? std::nullopt : refusalReason(r.body);
    done(std::move(reply), refusal.value_or(""));
  });
}

RequestId RaceServiceClient::changeName(std::int64_t userId, const std::string& strippedName,
                                        std::function<void(NameChange, const std::string&)> done) {
  return post(protocol::kChangeName, changeNameForm(userId, strippedName),
              [done = std::move(done)](const HttpReply& r) {
                if (r.isError) {
                  logFailure("name change", r);
                  done(NameChange::Failed, {});
                  return;
                }
                // The order decides the outcome: acceptance first, then a refusal with its reason,
                // and whatever is left counts as Taken. Testing for Taken earlier would hide the
                // service's reasons.
                if (nameAccepted(r.body)) return done(NameChange::Accepted, {});
                // Any other reply means the name was not taken on; the service's own refusals
                // (a limit, an identity it does not know) say why, and the player sees that.
                if (const auto reason = refusalReason(r.body)) return done(NameChange::Refused, *reason);
                done(NameChange::Taken, {});
              });
}

namespace {

// Sorts a reply into found, unknown or refused. A network error, a 200 whose name cannot be read
// and another status without a reason all give the default AccountLookup.
AccountLookup readLookup(const HttpReply& r) {
  using Outcome = AccountLookup::Outcome;
  if (r.isError) return {};
  if (r.status == 200) {
    auto name = readAccountNameReply(r.body);
    return name ? AccountLookup{Outcome::Found, std::move(*name), {}} : AccountLookup{};
  }
  const auto reason = refusalReason(r.body);
  if (!reason) return {};
  // substr throws when the body is shorter than the prefix, so this relies on refusalReason having
  // recognised the body first.
  const std::string_view said = std::string_view(r.body).substr(protocol::kRefusal.size());
  // Unknown needs both status 403 and the matching text; a 403 with another reason, or the same
  // text under another status, is Refused.
  const bool unknown = r.status == 403 && said.starts_with(protocol::kUnknownIdentity);
  return {unknown ? Outcome::Unknown : Outcome::Refused, {}, *reason};
}

}  // namespace

RequestId RaceServiceClient::accountName(std::int64_t userId,
                                         std::function<void(const AccountLookup&)> done) {
  return post(protocol::kAccountName, accountNameForm(userId), [done = std::move(done)](const HttpReply& r) {
    const AccountLookup lookup = readLookup(r);
    if (lookup.outcome != AccountLookup::Outcome::Found) logFailure("account name", r);
    done(lookup);
  });
}

RequestId RaceServiceClient::raceList(int track, long page, std::function<void(const ListReply&)> done) {
  return post(protocol::kRaceList, raceListForm(track, page), [done = std::move(done)](const HttpReply& r) {
    // After a network error the body is not parsed; the callback still gets a ListReply, the
    // default one.
    const ListReply reply = r.isError ? ListReply{} : readListReply(r.body);
    if (reply.outcome == ListOutcome::Malformed) logFailure("race list", r);
    done(reply);
  });
}

RequestId RaceServiceClient::search(const std::string& strippedName, long page, bool paging, bool nextPage,
                                    std::function<void(const ListReply&)> done) {
  // nextPage picks only the request, while paging travels in the form, so the two flags act
  // independently.
  const auto& request = nextPage ? protocol::kSearchNextPage : protocol::kSearch;
  return post(request, searchForm(strippedName, page, paging), [done = std::move(done)](const HttpReply& r) {
    const ListReply reply = r.isError ? ListReply{} : readListReply(r.body);
    if (reply.outcome == ListOutcome::Malformed) logFailure("search", r);
    done(reply);
  });
}

RequestId RaceServiceClient::download(double raceId,
                                      std::function<void(std::optional<std::vector<std::string>>)> done) {
  return net_.get(downloadUrl(baseUrl_, raceId), [done = std::move(done)](const HttpReply& r) {
    std::optional<std::vector<std::string>> values;
    if (!r.isError) values = readDownloadReply(r.body);
    if (!values) logFailure("download", r);
    done(std::move(values));
  });
}

RequestId RaceServiceClient::upload(const UploadFields& fields,
                                    std::function<void(const UploadOutcome&)> done) {
  return post(protocol::kUpload, uploadForm(fields), [done = std::move(done)](const HttpReply& r) {
    UploadOutcome outcome;
    // The body is consulted only when the request itself succeeded.
    outcome.stored = !r.isError && uploadStored(r.body);
    if (outcome.stored) {
      log::info(kLog, "race uploaded");
    } else {
      logFailure("upload", r);
      if (const auto reason = r.isError ? std::nullopt : refusalReason(r.body)) {
        // The service's refusal is one line that names the reason and carries nothing secret.
        log::warn(kLog, "upload refused: ", *reason);
        outcome.refusal = *reason;
        // Set only along with a reason; after a network error or an unexplained reply the flag
        // keeps its default.
        outcome.mayPassLater = uploadMayPassLater(r.body);
      }
    }
    done(outcome);
  });
}

// Returns whether an upload was started, not whether it was stored. With a missing or empty
// recording, done runs before this returns false; otherwise it runs when the reply arrives.
bool uploadBinary(Files& files, std::string_view fileName, RaceServiceClient& client, UploadFields fields,
                  std::function<void(const UploadOutcome&)> done) {
  auto recording = files.readText(fileName, Folder::Documents);
  if (!recording || recording->empty()) {
    log::warn(kLog, "no recording to upload in ", fileName);
    done(UploadOutcome{});
    return false;
  }
  fields.recording = std::move(*recording);
  // The race's controls: without them the service refuses the race with its reason.
  if (auto drive = files.readText(protocol::kRaceInputsFile, Folder::Documents)) {
    fields.driveFields = std::move(*drive);
  } else {
    log::warn(kLog, "no race controls to upload in ", protocol::kRaceInputsFile);
  }
  client.upload(fields, std::move(done));
  return true;
}

}  // namespace dh::online
