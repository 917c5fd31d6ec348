#pragma once
// Where the main menu's controls rest. Each set is away one content width to the left.
#include <array>
#include <string_view>

namespace dh::menu {

struct Control {
  std::string_view image;  // "images/" + image + ".png"
  float width, height;
  float homeX, homeY;
  float awayX;
};

inline constexpr float kSlideMs = 500;
inline constexpr float kComeInDelayMs = 300;
inline constexpr float kAway = -480;

// The front set: the two mode buttons and three small buttons.
enum FrontControl { kSingle, kMulti, kShop, kSettings, kLeader };
inline constexpr std::array<Control, 5> kFrontSet{{
    {"butsingle", 180, 60, 120, 150, -360},
    {"butmulti", 180, 60, 120, 215, -360},
    {"butshop", 60, 60, 58, 280, -422},
    {"butsettings", 60, 60, 120, 280, -360},
    {"butleader", 60, 60, 182, 280, -298},
}};

// The race set: championship, single race, back.
enum RaceControl { kChampionship, kSingleRace, kRaceBack };
inline constexpr std::array<Control, 3> kRaceSet{{
    {"butchampionship", 180, 60, 120, 150, -360},
    {"butsinglerace", 180, 60, 120, 215, -360},
    {"butback", 180, 60, 120, 280, -360},
}};

// The fixed column at the right edge.
enum FixedControl { kMore, kRate, kInfo };
inline constexpr std::array<Control, 3> kFixed{{
    {"butmore", 60, 60, 420, 150, 420},
    {"butrate", 60, 60, 420, 215, 420},
    {"butinfo", 60, 60, 420, 280, 420},
}};

static_assert(kFrontSet[kShop].homeX + kAway == kFrontSet[kShop].awayX, "a set rests one width to the left");
static_assert(kFrontSet[kLeader].homeX + kAway == kFrontSet[kLeader].awayX,
              "a set rests one width to the left");

// The settings panel, positions within the panel.
inline constexpr float kSoundX = 120, kSoundY = 150;
inline constexpr float kVibeX = 120, kVibeY = 215;
inline constexpr float kDifficultyX = 300, kDifficultyY = 150;
inline constexpr float kCameraX = 300, kCameraY = 215;
inline constexpr float kPanelBackX = 120, kPanelBackY = 280;
inline constexpr float kControlsX = 300, kControlsY = 280;

// Leaderboard scores: a track never lapped (race::kNoLapRecorded) sends a fixed score instead of its lap.
inline constexpr double kNoLapScoreOnEntry = 60001;
inline constexpr double kNoLapScoreFromButton = 600001;

}  // namespace dh::menu
