#pragma once
// 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty). Composes the transforms of
// the display tree from an object's local space to the content area.
#include <cmath>

namespace dh {

struct Point {
  float x = 0, y = 0;
};

struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translateRotateScale(float x, float y, float degrees, float sx, float sy) {
    const float r = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
  }
  static Affine scaleTranslate(float s, float x, float y) { return {s, 0, 0, s, x, y}; }

  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // this * other: apply other first, then this.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }

  bool invertible() const { return std::fabs(a * d - b * c) > 1e-12f; }
  Affine inverse() const {
    const float det = a * d - b * c;
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  float uniformScale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

}  // namespace dh
