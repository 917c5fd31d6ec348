#pragma once
// How many of each thing the game offers: tracks, car classes and cars in a class. The profile's
// keys, the race's tables, the screens and the service's checks are all sized by these.
namespace dh {

inline constexpr int kTracks = 10;
inline constexpr int kClasses = 4;
inline constexpr int kCarsPerClass = 12;

}  // namespace dh
