#pragma once
// How each oval looks: colours of its dirt, walls and infield, and what stands in the infield.
// The shapes themselves come from the track tables, so the walls are drawn where they are solid.
#include <array>

#include "race/data/game_counts.hpp"

namespace dh::trackart {

struct Rgb {
  double r, g, b;
};

enum class Infield { Grass, Pits, Pond, Logo };

struct TrackStyle {
  Rgb dirt;        // the racing surface
  Rgb groove;      // the packed, darker line the cars run on
  Rgb cushion;     // loose dirt piled against the outer wall
  Rgb wall;        // concrete of the outer wall
  Rgb wallStripe;  // paint on the wall's top
  Rgb grass;       // outside the wall and in the infield
  Infield infield;
  bool bankingMarks;   // painted banking chevrons in the corners
  double groove_lane;  // where the groove runs: 0 at the island, 1 at the wall
};

inline constexpr auto kStyles = std::to_array<TrackStyle>({
    // 1: red clay, grass infield with the pits
    {{0.55, 0.31, 0.20},
     {0.38, 0.20, 0.13},
     {0.64, 0.40, 0.27},
     {0.84, 0.84, 0.82},
     {0.80, 0.12, 0.10},
     {0.27, 0.50, 0.20},
     Infield::Pits,
     false,
     0.40},
    // 2: brown bullring, logo in the grass
    {{0.47, 0.35, 0.23},
     {0.32, 0.23, 0.15},
     {0.58, 0.45, 0.31},
     {0.80, 0.80, 0.78},
     {0.10, 0.30, 0.75},
     {0.30, 0.52, 0.22},
     Infield::Logo,
     true,
     0.35},
    // 3: grey-brown paperclip with long straights
    {{0.45, 0.40, 0.34},
     {0.30, 0.27, 0.23},
     {0.55, 0.50, 0.43},
     {0.86, 0.86, 0.86},
     {0.95, 0.75, 0.10},
     {0.25, 0.46, 0.20},
     Infield::Pits,
     false,
     0.38},
    // 4: orange tri-oval, pond in the infield
    {{0.66, 0.40, 0.20},
     {0.48, 0.27, 0.12},
     {0.74, 0.50, 0.29},
     {0.82, 0.82, 0.80},
     {0.10, 0.55, 0.25},
     {0.30, 0.55, 0.24},
     Infield::Pond,
     true,
     0.42},
    // 5: dark loam, egg-shaped
    {{0.36, 0.27, 0.20},
     {0.23, 0.17, 0.12},
     {0.46, 0.36, 0.27},
     {0.78, 0.78, 0.76},
     {0.85, 0.45, 0.10},
     {0.24, 0.44, 0.18},
     Infield::Grass,
     false,
     0.40},
    // 6: big red oval with a higher start
    {{0.60, 0.28, 0.18},
     {0.42, 0.18, 0.11},
     {0.68, 0.38, 0.26},
     {0.88, 0.88, 0.86},
     {0.95, 0.95, 0.95},
     {0.28, 0.50, 0.22},
     Infield::Logo,
     true,
     0.36},
    // 7: tan square-cornered short track
    {{0.62, 0.50, 0.34},
     {0.44, 0.34, 0.22},
     {0.70, 0.59, 0.43},
     {0.82, 0.82, 0.80},
     {0.75, 0.10, 0.55},
     {0.33, 0.55, 0.25},
     Infield::Pits,
     false,
     0.40},
    // 8: chocolate dirt on the first oval's lines
    {{0.42, 0.26, 0.17},
     {0.28, 0.16, 0.10},
     {0.52, 0.35, 0.25},
     {0.84, 0.84, 0.82},
     {0.10, 0.10, 0.10},
     {0.26, 0.48, 0.19},
     Infield::Pond,
     false,
     0.40},
    // 9: pale sand superspeedway with sweeping ends
    {{0.70, 0.58, 0.42},
     {0.52, 0.41, 0.28},
     {0.78, 0.67, 0.52},
     {0.90, 0.90, 0.88},
     {0.15, 0.45, 0.80},
     {0.32, 0.56, 0.26},
     Infield::Grass,
     true,
     0.36},
    // 10: deep red dog-leg
    {{0.50, 0.22, 0.16},
     {0.34, 0.13, 0.09},
     {0.60, 0.32, 0.24},
     {0.80, 0.80, 0.80},
     {0.95, 0.80, 0.10},
     {0.25, 0.47, 0.20},
     Infield::Logo,
     false,
     0.42},
});
static_assert(kStyles.size() == kTracks,
              "kTracks (race/data/game_counts.hpp) and the styles in tools/tracks/track_styles.hpp differ");

}  // namespace dh::trackart
