#include "server/service/upload_check.hpp"

#include <cmath>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"
#include "formats/protocol.hpp"

namespace dh::server {
namespace {

namespace upload = protocol::upload;

// Where each whole-number field of the upload goes, in the order the upload declares them.
struct WholeField {
  const protocol::Field& field;
  int RaceUpload::*target;
};

constexpr WholeField kWholeFields[] = {
    {upload::kTrack, &RaceUpload::track},     {upload::kNumLaps, &RaceUpload::laps},
    {upload::kKart, &RaceUpload::car},        {upload::kStartSide, &RaceUpload::startSide},
    {upload::kCarType, &RaceUpload::carType}, {upload::kCarNumber, &RaceUpload::carNumber},
};

// Every whole-number field the upload declares is read, in the declared order.
constexpr bool everyWholeFieldRead() {
  std::size_t next = 0;
  for (const protocol::Field& declared : upload::kFields) {
    if (declared.value != protocol::Value::Whole) continue;
    if (next == std::size(kWholeFields) || kWholeFields[next].field.name != declared.name) return false;
    ++next;
  }
  return next == std::size(kWholeFields);
}
static_assert(everyWholeFieldRead());

UploadVerdict refused(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

UploadVerdict refused(const protocol::Field& field, std::string_view what) {
  return refused(std::string(field.name) + " " + std::string(what));
}

}  // namespace

UploadVerdict checkUpload(const format::Form& form, const PathCheck& pathCheck) {
  for (const protocol::Field& field : upload::kFields) {
    if (!format::findField(form, field.name)) return refused("missing field " + std::string(field.name));
  }
  const auto valueOf = [&form](const protocol::Field& field) { return *format::findField(form, field.name); };

  RaceUpload race;
  const auto user = format::parseWhole(valueOf(upload::kUserId));
  if (!user || *user < upload::kUserId.low) return refused(upload::kUserId, "is not an identity");
  race.user = *user;
  for (const auto& [field, target] : kWholeFields) {
    const auto value = format::parseWhole(valueOf(field));
    if (!value) return refused(field, "is not a whole number");
    if (*value < field.low || *value > field.high) return refused(field, "is out of range");
    race.*target = static_cast<int>(*value);
  }
  const auto seconds = format::parseDecimal(valueOf(upload::kTimer));
  if (!seconds) return refused(upload::kTimer, "is not a number");
  const auto hundredths = static_cast<std::int64_t>(std::llround(*seconds * 100.0));
  if (*seconds <= 0 || hundredths < upload::kTimer.low || hundredths > upload::kTimer.high)
    return refused(upload::kTimer, "is out of range");
  race.timerHundredths = hundredths;

  auto recording = format::base64Decode(valueOf(upload::kImageFile));
  if (!recording) return refused(upload::kImageFile, "is not Base64");
  const auto parsed = format::parseRecording(*recording, kMaxSamples);
  if (!parsed.ok()) return refused(std::string(format::describe(parsed.error)));
  if (parsed.samples.empty()) return refused("the recording has no samples");
  race.recording = std::move(*recording);
  PathPrint print;
  if (auto reason = pathCheck.refuse(race, parsed.samples, &print)) return refused(std::move(*reason));
  race.printKey = print.key;
  race.print = std::move(print.bytes);
  return {std::move(race), {}};
}

}  // namespace dh::server
