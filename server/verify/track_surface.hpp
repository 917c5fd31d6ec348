#pragma once
// Where the dirt of a track is: inside its outer wall and outside its infield island, read
// from the track tables the race builds its walls from (race/data), so a change to a track
// changes the check with it.
namespace dh::server {

// How far (x, y) is from the nearer of the two walls: positive on the dirt, negative by how far
// it lies inside the infield or beyond the outer wall. Precondition: trackdata::isTrack(track).
double dirtDistance(int track, double x, double y);

// A quick lower bound of dirtDistance: the distance at the middle of the square of a coarse
// grid that (x, y) lies in, less half the square's diagonal (the distance changes no faster
// than the point moves). The grid is worked out from the track tables on first use.
double dirtDistanceAtLeast(int track, double x, double y);

}  // namespace dh::server
