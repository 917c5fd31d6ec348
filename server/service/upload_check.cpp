/*
 * Turns an upload form into a race ready to store, or into a one-line refusal. checkUpload runs
 * the stages in order: readFields takes the fields every game sends, readSettings and readInputs
 * take the added ones, and then the recording is decoded and parsed. When the controls are there,
 * the driver drives the race again and compareDrive decides whether the two agree; without them
 * checkPath judges the recorded path alone. The first fault ends the check, and its reason is what
 * the verdict carries.
 */
#include "server/service/upload_check.hpp"

#include <cmath>

#include "formats/base64.hpp"
#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "server/service/drive_comparison.hpp"

namespace dh::server {
namespace {

namespace upload = protocol::upload;

// Where each whole-number field of every game's upload goes, in the order the upload declares them.
struct WholeField {
  // Held by reference, so the name in a refusal and the range tested in readFields are the
  // protocol's own.
  const protocol::Field& field;
  int RaceUpload::*target;
};

// Rows stand in the order the protocol declares the fields; the static_assert below stops the
// build when a row is missing, extra or out of place.
constexpr WholeField kWholeFields[] = {
    {upload::kTrack, &RaceUpload::track},     {upload::kNumLaps, &RaceUpload::laps},
    {upload::kKart, &RaceUpload::car},        {upload::kStartSide, &RaceUpload::startSide},
    {upload::kCarType, &RaceUpload::carType}, {upload::kCarNumber, &RaceUpload::carNumber},
};

// Every whole-number field every game sends is read, in the declared order.
constexpr bool everyWholeFieldRead() {
  std::size_t next = 0;
  for (const protocol::Field& declared : upload::kFields) {
    if (declared.value != protocol::Value::Whole || declared.need == protocol::Need::Added) continue;
    // The size test comes first, so a declared field past the end of the table fails without
    // reading beyond it.
    if (next == std::size(kWholeFields) || kWholeFields[next].field.name != declared.name) return false;
    ++next;
  }
  // Rows that no declared field has matched count as a failure too.
  return next == std::size(kWholeFields);
}
static_assert(everyWholeFieldRead());

UploadVerdict refused(std::string reason) {
  return {std::nullopt, std::move(reason)};
}

UploadVerdict refused(const protocol::Field& field, std::string_view what) {
  return refused(std::string(field.name) + " " + std::string(what));
}

// The field must be in the form: the result of findField is dereferenced untested, so callers
// establish presence first.
const std::string& valueOf(const format::Form& form, const protocol::Field& field) {
  return *format::findField(form, field.name);
}

// The fields every game sends, each there and in range: the race without its recording.
UploadVerdict readFields(const format::Form& form) {
  // Presence is settled before any value is read, because valueOf relies on it.
  for (const protocol::Field& field : upload::kFields) {
    if (field.need == protocol::Need::Required && !format::findField(form, field.name))
      return refused("missing field " + std::string(field.name));
  }
  RaceUpload race;
  // Only the lower bound is tested, so a large number passes here even if no such identity exists.
  const auto user = format::parseWhole(valueOf(form, upload::kUserId));
  if (!user || *user < upload::kUserId.low) return refused(upload::kUserId, "is not an identity");
  race.user = *user;
  for (const auto& [field, target] : kWholeFields) {
    const auto value = format::parseWhole(valueOf(form, field));
    if (!value) return refused(field, "is not a whole number");
    // The range is tested on the parsed number, before the cast to int below.
    if (*value < field.low || *value > field.high) return refused(field, "is out of range");
    race.*target = static_cast<int>(*value);
  }
  const auto seconds = format::parseDecimal(valueOf(form, upload::kTimer));
  if (!seconds) return refused(upload::kTimer, "is not a number");
  // Rounded rather than cut off: 83.45 gives 8345 even if the product lands a hair below it.
  const auto hundredths = static_cast<std::int64_t>(std::llround(*seconds * 100.0));
  // The sign is tested on the unrounded value as well, since a small negative time such as -0.004
  // rounds to 0 hundredths.
  if (*seconds <= 0 || hundredths < upload::kTimer.low || hundredths > upload::kTimer.high)
    return refused(upload::kTimer, "is out of range");
  race.timerHundredths = hundredths;
  return {std::move(race), {}};
}

// An older game's upload, where the operator keeps them: the path alone, not driven again.
UploadVerdict checkPath(RaceUpload race, const std::vector<format::Sample>& samples, const PathCheck& check) {
  // Filled by the check when the path passes, so it is read only after the refusal branch.
  PathPrint print;
  if (auto reason = check.refuse(race, samples, &print)) return refused(std::move(*reason));
  race.printKey = print.key;
  race.print = std::move(print.bytes);
  return {std::move(race), {}};
}

// A whole number of an added field in its range, or why not.
std::optional<int> readAdded(const format::Form& form, const protocol::Field& field, std::string& reason) {
  // Like valueOf, this needs the field to be present; `reason` is written only on failure.
  const auto value = format::parseWhole(valueOf(form, field));
  if (!value) {
    reason = std::string(field.name) + " is not a whole number";
    return std::nullopt;
  }
  if (*value < field.low || *value > field.high) {
    reason = std::string(field.name) + " is out of range";
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

// The upload's race settings beside its fields, each an upgrade of 0 or one step.
std::optional<DriveSettings> readSettings(const format::Form& form, std::string& reason) {
  namespace drive = protocol::drive;
  const auto engine = readAdded(form, drive::kEngineUpgrade, reason);
  // Each setting is read only if the one before it was good, so `reason` keeps the first fault and
  // an empty `layout` stands for a failure in any of the three.
  const auto tyre = engine ? readAdded(form, drive::kTyreUpgrade, reason) : std::nullopt;
  const auto layout = tyre ? readAdded(form, drive::kButConfig, reason) : std::nullopt;
  if (!layout) return std::nullopt;
  for (const auto& [field, value] :
       {std::pair{&drive::kEngineUpgrade, *engine}, {&drive::kTyreUpgrade, *tyre}}) {
    // Being in range is not enough for an upgrade: a value between 0 and the step is refused here.
    // The layout has its range check alone.
    if (value != 0 && value != drive::kUpgradeStep) {
      reason = std::string(field->name) + " is neither 0 nor " + std::to_string(drive::kUpgradeStep);
      return std::nullopt;
    }
  }
  return DriveSettings{*engine, *tyre, *layout};
}

}  // namespace

std::optional<format::RaceInputs> readInputs(const format::Form& form, const RaceDriver& driver,
                                             std::size_t maxSteps, std::string& reason) {
  namespace drive = protocol::drive;
  const auto version = readAdded(form, drive::kEngine, reason);
  if (!version) return std::nullopt;
  // The version field is compared before the controls are decoded, so a game of another version is
  // told to update rather than given a decoding error.
  if (*version != driver.engineVersion()) {
    reason = "the race was driven by engine version " + std::to_string(*version) + ", the service drives " +
             std::to_string(driver.engineVersion()) + "; please update the game";
    return std::nullopt;
  }
  auto decoded = format::decodeRaceInputs(valueOf(form, drive::kInputs), maxSteps);
  if (!decoded.ok()) {
    reason = "inputs: " + std::string(format::describe(decoded.error));
    return std::nullopt;
  }
  // The controls carry a version of their own, which must agree with the form's field; otherwise
  // the two parts describe different engines.
  if (decoded.inputs.engineVersion != *version) {
    reason = "the inputs are of engine version " + std::to_string(decoded.inputs.engineVersion) + ", not " +
             std::to_string(*version);
    return std::nullopt;
  }
  return std::move(decoded.inputs);
}

UploadVerdict checkUpload(const format::Form& form, const UploadChecks& checks) {
  auto verdict = readFields(form);
  if (!verdict.upload) return verdict;
  // A reference into the verdict: what is written to `race` below is what the final return hands
  // back.
  RaceUpload& race = *verdict.upload;
  const auto added = protocol::addedFieldsIn(protocol::kUpload, form);
  if (added == protocol::AddedFields::None && !checks.pathCheckOlderGames)
    return refused(std::string(kOlderGameUpload));
  // A form with part of the added fields does not fall back to the path check; the first missing
  // field is named.
  if (added == protocol::AddedFields::Some) {
    for (const protocol::Field& field : upload::kFields)
      if (!format::findField(form, field.name)) return refused("missing field " + std::string(field.name));
  }
  // Every field is read before the recording, so a fault in one is named whatever the recording holds.
  std::string reason;
  std::optional<DriveSettings> settings;
  std::optional<format::RaceInputs> inputs;
  if (added == protocol::AddedFields::All) {
    settings = readSettings(form, reason);
    if (settings) inputs = readInputs(form, checks.driver, kMaxUploadSteps, reason);
    // Also covers bad settings, since the inputs are then never read; `reason` comes from
    // whichever step failed.
    if (!inputs) return refused(std::move(reason));
  }

  auto recording = format::base64Decode(valueOf(form, upload::kImageFile));
  if (!recording) return refused(upload::kImageFile, "is not Base64");
  const auto parsed = format::parseRecording(*recording, kMaxSamples);
  if (!parsed.ok()) return refused(std::string(format::describe(parsed.error)));
  if (parsed.samples.empty()) return refused("the recording has no samples");
  race.recording = std::move(*recording);
  // No inputs at this point means an older game's upload, which was let through above by
  // pathCheckOlderGames.
  if (!inputs) return checkPath(std::move(race), parsed.samples, checks.pathCheck);

  const GhostRaceDrive drive = checks.driver.driveGhostRace(race, *settings, *inputs);
  // The comparison must come before the assignments below: `race` still holds the uploaded
  // recording and time, and afterwards the drive would be compared with itself.
  if (auto differs = compareDrive(race, drive)) return refused(std::move(*differs));
  // What is stored is the service's drive: its recording (the same bytes) and its time.
  race.recording = format::formatRecording(drive.samples);
  race.timerHundredths = drive.timerHundredths;
  race.driven = true;
  // The controls are kept as the text the form carried, not in decoded form.
  race.inputs = valueOf(form, protocol::drive::kInputs);
  race.engineVersion = inputs->engineVersion;
  PathPrint print;
  // The fingerprint is taken from the drive's samples, so it belongs to the recording that is
  // stored.
  checks.pathCheck.fingerprint(race, drive.samples, print);
  race.printKey = print.key;
  race.print = std::move(print.bytes);
  return verdict;
}

}  // namespace dh::server
