#include "server/service/drive_comparison.hpp"

#include <algorithm>
#include <string_view>

#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "server/service/upload_check.hpp"

namespace dh::server {
namespace {

std::string seconds(std::int64_t hundredths) {
  return format::formatHundredths(hundredths) + " s";
}

// The text of the sample that begins at `at` in a well-formed recording (three values, each
// with its ","), and `at` moved past it.
std::string_view nextSample(std::string_view recording, std::size_t& at) {
  std::size_t end = at;
  for (int value = 0; value < 3; ++value) end = recording.find(',', end) + 1;
  const std::string_view sample = recording.substr(at, end - at);
  at = end;
  return sample;
}

std::string withoutLastComma(std::string_view sample) {
  return std::string(sample.substr(0, sample.size() - 1));
}

// The first sample where the uploaded recording is not the drive's, in one line.
std::optional<std::string> firstDifference(const std::string& recording, const GhostRaceDrive& drive) {
  std::size_t at = 0;
  const std::size_t uploaded =
      (static_cast<std::size_t>(std::count(recording.begin(), recording.end(), ','))) / 3;
  for (std::size_t i = 0; i < std::min(uploaded, drive.samples.size()); ++i) {
    const std::string_view sent = nextSample(recording, at);
    const std::string driven = format::formatSample(drive.samples[i]);
    if (sent == driven) continue;
    const long number = static_cast<long>(i) + 1;
    return "the race's controls drive another race: sample " + std::to_string(number) + " (frame " +
           std::to_string(format::frameOfSample(number)) + ") is " + withoutLastComma(driven) + ", not " +
           withoutLastComma(sent);
  }
  if (uploaded != drive.samples.size())
    return "the recording has " + std::to_string(uploaded) +
           " samples, the service's drive of the race's controls " + std::to_string(drive.samples.size());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> compareDrive(const RaceUpload& race, const GhostRaceDrive& drive) {
  // The first step where the drive parts from the upload names the fault best.
  if (auto differs = firstDifference(race.recording, drive)) return differs;
  if (!drive.finished)
    return "the race's controls do not finish the race: the service's drive completes " +
           std::to_string(drive.laps) + " of " + std::to_string(protocol::kRaceLaps) + " laps";
  if (drive.samplesAfterFinish > kMaxSamplesAfterFinish)
    return "the recording goes on for " + std::to_string(drive.samplesAfterFinish) +
           " samples after the finish (" + std::to_string(kMaxSamplesAfterFinish) + " allowed)";
  // The clock starts at the first touch of the line by either car: a downloaded ghost that
  // crossed first started it earlier than the player's own car, never later.
  if (race.timerHundredths < drive.timerHundredths)
    return "the timer " + seconds(race.timerHundredths) + " is less than the service's drive of the race, " +
           seconds(drive.timerHundredths);
  if (race.timerHundredths > drive.greenToFinishHundredths)
    return "the timer " + seconds(race.timerHundredths) +
           " is more than the drive took from the green light, " + seconds(drive.greenToFinishHundredths);
  return std::nullopt;
}

}  // namespace dh::server
