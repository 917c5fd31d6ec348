#pragma once
// Verification of an upload before anything is stored: the fields and their ranges, the
// Base64 of the recording, the recording's form, and the recorded path on the track.
#include <optional>
#include <string>
#include <vector>

#include "formats/form.hpp"
#include "formats/recording.hpp"
#include "server/service/race_drive.hpp"
#include "server/store/race_store.hpp"

namespace dh::server {

// The fields, their ranges and the laps of a race are the protocol's (formats/protocol.hpp);
// the length of a recording is the service's own limit, and so are the steps of a race's
// controls: the 4,000 samples' 11,900 frames and a few seconds before the green light.
inline constexpr std::size_t kMaxSamples = 4000;
inline constexpr std::size_t kMaxUploadSteps = 12'500;
// The game records three seconds after the finish: 30 samples, and a little leeway.
inline constexpr long kMaxSamplesAfterFinish = 40;

// The one-line reason an upload of an older game gets, one without its race's controls.
inline constexpr std::string_view kOlderGameUpload =
    "this game is too old: it does not send the race's controls, which the service drives again; "
    "please update the game";

// Decides whether a well-formed recording is a real race on its track. Kept apart so that the
// check against the track data stands on its own and the service can be built and tested with
// any implementation.
// The fingerprint of a verified path (RaceUpload::printKey and print).
struct PathPrint {
  std::int64_t key = 0;
  std::string bytes;
};

class PathCheck {
 public:
  virtual ~PathCheck() = default;
  // nullopt when the path is a race that agrees with the upload, else the reason in one line.
  // A path that passes leaves its fingerprint in `print` when one is given.
  virtual std::optional<std::string> refuse(const RaceUpload& upload,
                                            const std::vector<format::Sample>& samples,
                                            PathPrint* print) const = 0;
  std::optional<std::string> refuse(const RaceUpload& upload,
                                    const std::vector<format::Sample>& samples) const {
    return refuse(upload, samples, nullptr);
  }
  // The fingerprint of a path the service drove itself (there is nothing left to check).
  virtual void fingerprint(const RaceUpload& /*upload*/, const std::vector<format::Sample>& /*samples*/,
                           PathPrint& print) const {
    print = {};
  }
  // Whether two fingerprints are of one race, and how far apart the keys of one race can lie.
  virtual bool samePath(std::string_view a, std::string_view b) const { return !a.empty() && a == b; }
  virtual std::int64_t printKeyTolerance() const { return 0; }
};

struct UploadVerdict {
  std::optional<RaceUpload> upload;  // set when every check passed
  std::string reason;                // otherwise why not, one line
};

// How uploads are judged: driven again from their controls; the path check gives the
// fingerprint, and judges the uploads of older games when the operator keeps them.
struct UploadChecks {
  const RaceDriver& driver;
  const PathCheck& pathCheck;
  bool pathCheckOlderGames = false;
};

// Reads and checks the fields of the upload form, and drives the race again from its controls:
// what is stored is the service's own drive. The identity's existence is the caller's check
// (it needs the store); everything else is here.
UploadVerdict checkUpload(const format::Form& form, const UploadChecks& checks);

// The race's controls of a form that holds the added fields (protocol::drive): of the
// driver's engine version, at most `maxSteps` steps; nullopt with `reason` otherwise.
std::optional<format::RaceInputs> readInputs(const format::Form& form, const RaceDriver& driver,
                                             std::size_t maxSteps, std::string& reason);

}  // namespace dh::server
