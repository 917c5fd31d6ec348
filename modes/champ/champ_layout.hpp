#pragma once
// Where the championship screens put their pictures. The title banner fills the top to
// y 105 and the Back and forward buttons the bottom from y 250, so each screen's own content
// lives in the band between, arranged here as tables of positions.
#include <array>

#include "platform/display/color.hpp"
#include "platform/display/node.hpp"

namespace dh::champ::layout {

inline constexpr float kUnavailableAlpha = 0.3f;          // Continue championship with nothing to resume
inline constexpr Color kPlayerText{1, 0.85f, 0.1f, 1};    // the player's rank and points
inline constexpr Color kDarkText{0.1f, 0.08f, 0.05f, 1};  // points on the tan results panel

// "startchamp": two wide buttons one above the other.
inline constexpr float kWideButtonWidth = 300;
inline constexpr Point kNewChampionship{240, 150};
inline constexpr Point kContinueChampionship{240, 215};

// "champsettings": the laps panel in the middle.
inline constexpr Point kLapsPanel{240, 180};

// "champracesettings": the two upgrade rows centred (the tyre row below the engine row).
inline constexpr Point kEngineRow{240, 145};

// "champstart": the track label at the left under the title, Standings at the right, the
// three heats across the middle.
inline constexpr Point kTrackThumb{62, 128};      // 100 x 50
inline constexpr Point kSpeedwayLabel{165, 117};  // 100 x 40, the round number below it
inline constexpr Point kRoundNumber{165, 141};
inline constexpr Point kStandingsTop{378, 130};
inline constexpr float kHeatPanelWidth = 130, kHeatPanelHeight = 100;
inline constexpr float kHeatPanelY = 200;
inline constexpr std::array<float, 3> kHeatPanelX{95, 240, 385};
inline constexpr float kHeatHeaderDy = -33;                    // header over the panel's top
inline constexpr std::array<float, 2> kHeatColumnDx{-29, 29};  // two columns of two cars
inline constexpr std::array<float, 2> kHeatRowDy{1, 33};
inline constexpr float kEventTileWidth = 49, kEventTileHeight = 31;
inline constexpr float kEventCarWidth = 45, kEventCarHeight = 27;
static_assert(kHeatPanelX[1] - kHeatPanelX[0] > kHeatPanelWidth, "the heat panels stand apart");
static_assert(kHeatColumnDx[1] - kHeatColumnDx[0] > kEventTileWidth, "a heat's columns do not touch");

// "champresults": the reward lines on the left, the three heats on the right.
// The cup placed as on the single race results, so both results screens read alike. The
// three heat columns share the right panel, so their headers are drawn at 76 x 30.
inline constexpr Point kPlaceCup{40, 70};  // 50 x 50, over the left end of the title
inline constexpr Point kRewardPanel{114, 180};
inline constexpr float kRewardPanelWidth = 200, kRewardPanelHeight = 140;
inline constexpr std::array<float, 3> kRewardLineY{126, 170, 214};  // label centres; amounts below
inline constexpr Point kHeatsPanel{348, 208};
inline constexpr float kHeatsPanelWidth = 256, kHeatsPanelHeight = 200;
inline constexpr float kHeatsHeaderY = 126;
inline constexpr float kHeatHeaderWidth = 76, kHeatHeaderHeight = 30;
inline constexpr float kHeatsFirstRowY = 163, kHeatsRowSpacing = 35;
inline constexpr float kHeat1CupX = 248, kHeat1TileX = 288;
inline constexpr std::array<float, 3> kHeatColumnX{268, 353, 432};  // headers
inline constexpr float kHeat2TileX = 353, kHeat3TileX = 432;
static_assert(kRewardPanel.x + kRewardPanelWidth / 2 < kHeatsPanel.x - kHeatsPanelWidth / 2);
static_assert(kHeatColumnX[1] - kHeatColumnX[0] > kHeatHeaderWidth &&
                  kHeatColumnX[2] - kHeatColumnX[1] > kHeatHeaderWidth,
              "the heat headers do not overlap");
inline constexpr float kResultTileWidth = 34, kResultTileHeight = 22;
inline constexpr float kResultCarWidth = 30, kResultCarHeight = 18;
inline constexpr float kSmallCup = 22, kLargeCup = 30;  // places 1 to 3, then 4 on
inline constexpr float kCupAboveRow = 5;                // the cup sits a little high, its points under it
inline constexpr float kPointsBelowCup = 6;             // from the cup's bottom to the points' centre
static_assert(kHeatsFirstRowY + 3 * kHeatsRowSpacing + kResultTileHeight / 2 <
                  kHeatsPanel.y + kHeatsPanelHeight / 2,
              "four rows fit the heats panel");

// "champfinal": the complete banner, cup and car at the left; the payout panel at the right.
inline constexpr Point kCompleteBanner{122, 134};  // 210 x 50
inline constexpr Point kFinalCup{80, 196};         // 50 x 50
inline constexpr Point kFinalCar{160, 196};        // tile 64 x 40, car 60 x 36
inline constexpr Point kFinalPanel{352, 182};      // 210 x 140
inline constexpr float kFinalPanelWidth = 210, kFinalPanelHeight = 140;
inline constexpr Point kFinalPayoutLine{352, 166};  // label centre; the amount below it
inline constexpr float kClosingTextWidth = 170, kClosingTextHeight = 100;
inline constexpr float kClosingLineHeight = 16;

// "champstandings": four columns of three.
inline constexpr std::array<float, 4> kStandingsColumnX{72, 184, 296, 408};  // tile centres
inline constexpr std::array<float, 3> kStandingsRowY{138, 178, 218};
inline constexpr float kRankRightOfTile = -30;  // rank text's right end left of the tile centre
inline constexpr float kPointsBelowRank = 15;
static_assert(kStandingsRowY[2] + kEventTileHeight / 2 < 250, "the last row stays clear of Back");

}  // namespace dh::champ::layout
