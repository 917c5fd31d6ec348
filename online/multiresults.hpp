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
// Three columns under the title: the rewards, the order of the two cars, the upload offer.
inline constexpr Point kPlaceCup{40, 70};
inline constexpr Point kRewardPanel{118, 178};
inline constexpr float kFirstLabelY = 136, kLineSpacing = 50;
inline constexpr Point kOrderPanel{283, 162};
inline constexpr float kOrderPanelWidth = 100, kOrderPanelHeight = 100;
inline constexpr float kFirstRowY = 145, kRowSpacing = 35;
inline constexpr float kRowCupX = 254, kRowCarX = 304;
inline constexpr float kCarWidth = 50, kCarHeight = 30;  // the garage pictures' own shape
inline constexpr Point kNewBest{406, 168};
inline constexpr float kNewBestWidth = 140, kNewBestHeight = 105;
inline constexpr Point kUpload{360, 280};
}  // namespace results_layout

}  // namespace dh::online
