#pragma once
// "No lap yet" in its two places. They mean different things and hold different numbers, and
// both are stored or compared as they are, so neither may change:
// - a race's own best lap before the player completes a lap: longer than any lap it counts, so
//   the first completed lap becomes the best;
// - a track's best lap in the profile ("BestLap" + track) when no lap is recorded on it: what
//   start-up writes into a fresh profile and what every stored profile and the leaderboards'
//   fixed no-lap scores go by.
namespace dh::race {

inline constexpr double kNoLapThisRace = 1000;   // seconds
inline constexpr double kNoLapRecorded = 10000;  // seconds

// A race on a track with no lap recorded always sets a new best lap (RaceWorld compares the
// race's best lap with the stored one at every counted lap).
static_assert(kNoLapThisRace < kNoLapRecorded, "a race's no-lap beats the profile's no-lap record");

}  // namespace dh::race
