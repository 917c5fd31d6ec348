#pragma once
// What the game sends to the online race service: the form of every request, built from the
// requests that formats/protocol.hpp declares (paths, fields in order, fixed values).
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/form.hpp"
#include "formats/protocol.hpp"

namespace dh::online {

// Base address and path joined, without a doubled "/".
std::string serviceUrl(std::string_view baseUrl, std::string_view path);

format::Form signUpForm(std::int64_t userId);
format::Form changeNameForm(std::int64_t userId, std::string_view strippedName);
format::Form accountNameForm(std::int64_t userId);

// The race list of one track.
format::Form raceListForm(int track, long page);

// The search: the Search button sends the name, the page and "refresh"; the four paging
// buttons also send the laps between the name and the page.
format::Form searchForm(std::string_view strippedName, long page, bool paging);

// The upload: the recording's bytes in Base64 and what the service needs to check it.
struct UploadFields {
  std::string recording;  // the whole "data.txt"
  std::int64_t userId = 0;
  int track = 1;
  double car = 1;        // "MultiCar"
  double finalTime = 0;  // seconds with two decimals
  double sideId = 1;     // the player's start slot in the race just run
  double carType = 4;    // "MultiCarType"
  double carNumber = 1;  // the player's racing number
  // The race's controls with its upgrades and control layout: the added fields, form-encoded
  // (what the ghost race writes to protocol::kRaceInputsFile).
  std::string driveFields;
};
format::Form uploadForm(const UploadFields& fields);

// The download address: the one GET, its race id as the query.
std::string downloadUrl(std::string_view baseUrl, double raceId);

}  // namespace dh::online
