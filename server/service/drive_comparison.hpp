#pragma once
// An upload against the service's own drive of its controls: the same recording (every value
// after the cut to hundredths), a finished race, and a timer the drive gives.
#include <optional>
#include <string>
#include <vector>

#include "formats/recording.hpp"
#include "server/service/race_drive.hpp"

namespace dh::server {

// nullopt when the upload is what the drive gives; otherwise the first difference, in one line.
std::optional<std::string> compareDrive(const RaceUpload& race, const GhostRaceDrive& drive);

}  // namespace dh::server
