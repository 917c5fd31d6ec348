// The physics engine's rotations on the game's portable trigonometry (cmake/Box2D.cmake
// patches its sinf, cosf and atan2f calls into these).
#include "maths/portable_trig.hpp"

float b2PortableSin(float angle) {
  return dh::maths::sinf(angle);
}

float b2PortableCos(float angle) {
  return dh::maths::cosf(angle);
}

float b2PortableAtan2(float y, float x) {
  return dh::maths::atan2f(y, x);
}
