#pragma once
// The online results "multiresults": what it pays and when it offers the upload, and its layout.
#include <string>
#include <vector>

#include "platform/display/node.hpp"

namespace dh::online {

inline constexpr double kOnlineWinPayout = 2000;   // first place; second place pays nothing
inline constexpr double kOnlineFastestLap = 2000;  // a new best lap on the track
inline constexpr double kUploadPayout = 2000;      // every stored upload
inline constexpr double kUploadTimeLimit = 300;    // seconds; a slower race is never uploaded

// The player's place in "multiresult" split at the commas: 2 when "me" is the second entry,
// otherwise 1 (also when there is no "me").
int onlinePlace(const std::vector<std::string>& order);

// The results offer the upload only for a race faster than the last upload on its track.
bool uploadOffered(double finalTime, double lastUploadedTime);

namespace results_layout {
inline constexpr Point kPlaceCup{40, 70};
inline constexpr Point kRewardPanel{128, 178};
inline constexpr float kFirstLabelY = 136, kLineSpacing = 50;
inline constexpr Point kOrderPanel{360, 144};
inline constexpr float kOrderPanelWidth = 160, kOrderPanelHeight = 78;
inline constexpr float kFirstRowY = 127, kRowSpacing = 35;
inline constexpr float kRowCupX = 330, kRowCarX = 384;
inline constexpr Point kNewBest{360, 212};
inline constexpr float kNewBestWidth = 120, kNewBestHeight = 90;
inline constexpr Point kUpload{360, 280};
}  // namespace results_layout

}  // namespace dh::online
