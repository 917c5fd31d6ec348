#pragma once
// Verification of an upload before anything is stored: the fields and their ranges, the
// Base64 of the recording, the recording's form, and the recorded path on the track.
#include <optional>
#include <string>
#include <vector>

#include "formats/form.hpp"
#include "formats/recording.hpp"
#include "server/store/race_store.hpp"

namespace dh::server {

// The fields, their ranges and the laps of a race are the protocol's (formats/protocol.hpp);
// the length of a recording is the service's own limit.
inline constexpr std::size_t kMaxSamples = 4000;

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
  // Whether two fingerprints are of one race, and how far apart the keys of one race can lie.
  virtual bool samePath(std::string_view a, std::string_view b) const { return !a.empty() && a == b; }
  virtual std::int64_t printKeyTolerance() const { return 0; }
};

struct UploadVerdict {
  std::optional<RaceUpload> upload;  // set when every check passed
  std::string reason;                // otherwise why not, one line
};

// Reads and checks the fields of the upload form. The identity's existence is the caller's
// check (it needs the store); everything else is here.
UploadVerdict checkUpload(const format::Form& form, const PathCheck& pathCheck);

}  // namespace dh::server
