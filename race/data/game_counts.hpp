#pragma once
// How many of each thing the game offers: tracks, car classes and cars in a class. The profile's
// keys, the race's tables, the screens, the protocol and the service's checks are all sized by
// these. Each table that holds a row per track or per class checks its size against them when
// it builds and names itself, so a changed count either builds or says what else to change.
// (tests/cmake/ tries a changed count by defining DURNHOLT_TRACKS or DURNHOLT_CLASSES.)
namespace dh {

#ifdef DURNHOLT_TRACKS
inline constexpr int kTracks = DURNHOLT_TRACKS;
#else
inline constexpr int kTracks = 10;
#endif
#ifdef DURNHOLT_CLASSES
inline constexpr int kClasses = DURNHOLT_CLASSES;
#else
inline constexpr int kClasses = 4;
#endif
inline constexpr int kCarsPerClass = 12;

}  // namespace dh
