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
  url += path;
  return url;
}

format::Form signUpForm(std::int64_t userId) {
  return {{"userid", whole(userId)}, {"game", "User"}};
}

format::Form changeNameForm(std::int64_t userId, std::string_view strippedName) {
  return {{"userid", whole(userId)}, {"game", "User"}, {"username", std::string(strippedName)}};
}

format::Form raceListForm(int track, long page) {
  return {{"CarType", whole(kListCarType)},
          {"CurrentTrack", whole(track)},
          {"NumLaps", whole(kOnlineLaps)},
          {"Page", whole(page)}};
}

format::Form searchForm(std::string_view strippedName, long page, bool paging) {
  format::Form form{{"UserName", std::string(strippedName)}};
  if (paging) form.push_back({"NumLaps", whole(kOnlineLaps)});
  form.push_back({"Page", whole(page)});
  form.push_back({"refresh", "true"});
  return form;
}

format::Form uploadForm(const UploadFields& f) {
  // The race is replayed by whoever downloads it from the slot it was recorded from, so the
  // downloader is given the other one.
  const int startSide = f.sideId == 1 ? 2 : 1;
  return {{"image_file", format::base64Encode(f.recording)},
          {"image_filename", std::string(kRecordingFile)},
          {"game", "Race"},
          {"userid", whole(f.userId)},
          {"track", whole(f.track)},
          {"numlaps", whole(kOnlineLaps)},
          {"kart", format::formatNumber(f.car)},
          {"timer", format::formatNumber(std::round(f.finalTime * 100) / 100)},
          {"startside", whole(startSide)},
          {"cartype", format::formatNumber(f.carType)},
          {"carnumber", format::formatNumber(f.carNumber)}};
}

std::string downloadUrl(std::string_view baseUrl, double raceId) {
  return serviceUrl(baseUrl, paths::kDownload) + "?" +
         format::formEncode({{"RaceID", format::formatNumber(raceId)}});
}

}  // namespace dh::online
