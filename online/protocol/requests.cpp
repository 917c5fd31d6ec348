/*
 * Builds the ordered form of each request and the addresses they go to, without sending anything.
 * A field whose value the protocol sets goes in through `fixed`, and one that varies goes in
 * through `field` with its value already written as text. Integers pass through `whole` and
 * doubles through format::formatNumber. The address functions share serviceUrl for the join.
 */
#include "online/protocol/requests.hpp"

#include <cmath>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"

namespace dh::online {
namespace {

std::string whole(std::int64_t n) {
  return std::to_string(n);
}

}  // namespace

std::string serviceUrl(std::string_view baseUrl, std::string_view path) {
  std::string url(baseUrl);
  while (!url.empty() && url.back() == '/') url.pop_back();
  // The base has lost all its trailing slashes by now, so the separator has to come from `path`: a
  // base ending in "//" and a path "/x" meet in a single "/".
  url += path;
  return url;
}

format::Form signUpForm(std::int64_t userId) {
  using namespace protocol::signup;
  return {field(kUserId, whole(userId)), fixed(kGame)};
}

format::Form changeNameForm(std::int64_t userId, std::string_view strippedName) {
  using namespace protocol::namechange;
  return {field(kUserId, whole(userId)), fixed(kGame), field(kUserName, std::string(strippedName))};
}

format::Form accountNameForm(std::int64_t userId) {
  return {field(protocol::accountname::kUserId, whole(userId))};
}

format::Form raceListForm(int track, long page) {
  using namespace protocol::racelist;
  return {fixed(kCarType), field(kCurrentTrack, whole(track)), fixed(kNumLaps), field(kPage, whole(page))};
}

format::Form searchForm(std::string_view strippedName, long page, bool paging) {
  using namespace protocol::search;
  format::Form form{field(kUserName, std::string(strippedName))};
  if (paging) form.push_back(fixed(kNumLaps));
  form.push_back(field(kPage, whole(page)));
  form.push_back(fixed(kRefresh));
  return form;
}

format::Form uploadForm(const UploadFields& f) {
  using namespace protocol::upload;
  // The race is replayed by whoever downloads it from the slot it was recorded from, so the
  // downloader is given the other one.
  const int startSide = f.sideId == 1 ? 2 : 1;
  // The time is rounded to hundredths here: 83.456 becomes 8345.6, then 8346, then 83.46. The
  // start slot is 2 for a sideId of 1 and 1 for any other value.
  format::Form form{field(kImageFile, format::base64Encode(f.recording)),
                    fixed(kImageFilename),
                    fixed(kGame),
                    field(kUserId, whole(f.userId)),
                    field(kTrack, whole(f.track)),
                    fixed(kNumLaps),
                    field(kKart, format::formatNumber(f.car)),
                    field(kTimer, format::formatNumber(std::round(f.finalTime * 100) / 100)),
                    field(kStartSide, whole(startSide)),
                    field(kCarType, format::formatNumber(f.carType)),
                    field(kCarNumber, format::formatNumber(f.carNumber))};
  // The race's controls follow, as the ghost race wrote them.
  if (auto drive = format::parseForm(f.driveFields)) form.insert(form.end(), drive->begin(), drive->end());
  // Controls that do not parse add nothing, and the form is still returned with the fields above.
  return form;
}

std::string downloadUrl(std::string_view baseUrl, double raceId) {
  using namespace protocol::download;
  return serviceUrl(baseUrl, protocol::kDownload.path) + "?" +
         format::formEncode({field(kRaceId, format::formatNumber(raceId))});
}

}  // namespace dh::online
