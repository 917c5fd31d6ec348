#include "platform/ads/banner_spot.hpp"

#include <algorithm>

namespace dh {
namespace {

void grow(SpotBox& box, Point p, bool first) {
  if (first) box = {p.x, p.y, p.x, p.y};
  box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
  box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
}

void collect(const Group& group, const Affine& toContent, bool handled, std::vector<SpotBox>& out) {
  for (const auto& child : group.children()) {
    const Node& n = *child;
    // A group's opacity is left out: the screen fading in is on its way to being pressed.
    if (!n.isVisible || n.alpha <= 0) continue;
    const Affine t = toContent * n.localTransform();
    const bool takes = handled || n.onTap || n.onTouch;
    if (auto* g = dynamic_cast<const Group*>(&n)) {
      collect(*g, t, takes, out);
      continue;
    }
    if (!takes || !n.hasBounds()) continue;
    float x0, y0, x1, y1;
    n.localBounds(x0, y0, x1, y1);
    SpotBox box;
    bool first = true;
    for (Point corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
      grow(box, t.apply(corner), first);
      first = false;
    }
    out.push_back(box);
  }
}

}  // namespace

std::vector<SpotBox> controlBoxes(const Group& root) {
  std::vector<SpotBox> out;
  collect(root, root.localTransform(), false, out);
  return out;
}

std::optional<Point> bannerSpot(Point preferred, Point size, const Letterbox& screen,
                                const std::vector<SpotBox>& controls) {
  const float left = screen.left(), right = screen.right() - size.x,
              middle = screen.left() + (screen.size.x - size.x) / 2;
  const float top = screen.top(), bottom = screen.bottom() - size.y;
  const Point spots[] = {preferred,       {right, top},  {left, bottom},
                         {right, bottom}, {middle, top}, {middle, bottom}};
  const SpotBox onScreen{screen.left(), screen.top(), screen.right(), screen.bottom()};
  for (const Point spot : spots) {
    const SpotBox box{spot.x, spot.y, spot.x + size.x, spot.y + size.y};
    if (!box.within(onScreen)) continue;  // asked for on a screen of another shape
    if (std::none_of(controls.begin(), controls.end(), [&box](const SpotBox& c) { return c.overlaps(box); }))
      return spot;
  }
  return std::nullopt;
}

}  // namespace dh
