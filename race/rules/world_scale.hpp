#pragma once
// The scale and the clock of the race's world: 30 content units make one metre and the world
// steps 30 times a second. The physics wrapper of the platform keeps its own copy (the platform
// knows nothing of the race); the race's world checks at compile time that the two agree.
namespace dh::race {

inline constexpr double kUnitsPerMetre = 30;
inline constexpr double kStepSeconds = 1.0 / 30.0;

}  // namespace dh::race
