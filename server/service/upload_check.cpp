#include "server/service/upload_check.hpp"

#include <cmath>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"

namespace dh::server {
namespace {

struct WholeField {
  const char* name;
  std::int64_t low;
  std::int64_t high;
  int RaceUpload::*target;
};

constexpr WholeField kWholeFields[] = {
    {"track", 1, 10, &RaceUpload::track},    {"numlaps", kRaceLaps, kRaceLaps, &RaceUpload::laps},
    {"kart", 1, 12, &RaceUpload::car},       {"startside", 1, 2, &RaceUpload::startSide},
    {"cartype", 1, 4, &RaceUpload::carType}, {"carnumber", 1, 99, &RaceUpload::carNumber},
};

UploadVerdict refused(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

}  // namespace

UploadVerdict checkUpload(const format::Form& form, const PathCheck& pathCheck) {
  for (const char* name : {"image_file", "image_filename", "game", "userid", "track", "numlaps", "kart",
                           "timer", "startside", "cartype", "carnumber"}) {
    if (!format::findField(form, name)) return refused(std::string("missing field ") + name);
  }
  RaceUpload upload;
  const auto user = format::parseWhole(*format::findField(form, "userid"));
  if (!user || *user <= 0) return refused("userid is not an identity");
  upload.user = *user;
  for (const auto& field : kWholeFields) {
    const auto value = format::parseWhole(*format::findField(form, field.name));
    if (!value) return refused(std::string(field.name) + " is not a whole number");
    if (*value < field.low || *value > field.high)
      return refused(std::string(field.name) + " is out of range");
    upload.*field.target = static_cast<int>(*value);
  }
  const auto timer = format::parseDecimal(*format::findField(form, "timer"));
  if (!timer) return refused("timer is not a number");
  const auto hundredths = static_cast<std::int64_t>(std::llround(*timer * 100.0));
  if (*timer <= 0 || hundredths <= 0 || hundredths > kMaxTimerHundredths)
    return refused("timer is out of range");
  upload.timerHundredths = hundredths;

  auto recording = format::base64Decode(*format::findField(form, "image_file"));
  if (!recording) return refused("image_file is not Base64");
  const auto parsed = format::parseRecording(*recording, kMaxSamples);
  if (!parsed.ok()) return refused(std::string(format::describe(parsed.error)));
  if (parsed.samples.empty()) return refused("the recording has no samples");
  upload.recording = std::move(*recording);
  PathPrint print;
  if (auto reason = pathCheck.refuse(upload, parsed.samples, &print)) return refused(std::move(*reason));
  upload.printKey = print.key;
  upload.print = std::move(print.bytes);
  return {std::move(upload), {}};
}

}  // namespace dh::server
