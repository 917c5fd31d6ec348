#include "platform/ads/banner_spot.hpp"

#include <algorithm>

#include "platform/display/stage.hpp"

namespace dh {
namespace {

void grow(SpotBox& box, Point p, bool first) {
  if (first) box = {p.x, p.y, p.x, p.y};
  box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
  box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
}

SpotBox boxOf(const Node& n, const Affine& t) {
  float x0, y0, x1, y1;
  n.localBounds(x0, y0, x1, y1);
  SpotBox box;
  bool first = true;
  for (Point corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
    grow(box, t.apply(corner), first);
    first = false;
  }
  return box;
}

// Calls `keep` with each seen object that has bounds under `group`, its box and whether it
// takes taps (itself or a group above it). A group's opacity is left out: the screen fading in
// is on its way to being pressed.
template <class Keep>
void visit(const Group& group, const Affine& toContent, bool handled, const Keep& keep) {
  for (const auto& child : group.children()) {
    const Node& n = *child;
    if (!n.isVisible || n.alpha <= 0) continue;
    const Affine t = toContent * n.localTransform();
    const bool takes = handled || n.onTap || n.onTouch;
    if (auto* g = dynamic_cast<const Group*>(&n)) {
      visit(*g, t, takes, keep);
      continue;
    }
    if (n.hasBounds()) keep(n, boxOf(n, t), takes);
  }
}

// The stacks of a setting keep their hidden values at 0.01 so they stay tappable: not seen.
constexpr float kSeen = 0.02f;
// What covers more than this share of the content area is the screen's ground, not a picture.
constexpr float kGround = 0.5f;

float area(const SpotBox& b) {
  return (b.x1 - b.x0) * (b.y1 - b.y0);
}

bool clearOf(const SpotBox& box, const std::vector<SpotBox>& others) {
  return std::none_of(others.begin(), others.end(), [&box](const SpotBox& o) { return o.overlaps(box); });
}

}  // namespace

std::vector<SpotBox> controlBoxes(const Group& root) {
  std::vector<SpotBox> out;
  visit(root, root.localTransform(), false, [&out](const Node&, const SpotBox& box, bool takes) {
    if (takes) out.push_back(box);
  });
  return out;
}

std::vector<SpotBox> pictureBoxes(const Group& root) {
  std::vector<SpotBox> out;
  const float ground = kGround * kContentWidth * kContentHeight;
  visit(root, root.localTransform(), false, [&](const Node& n, const SpotBox& box, bool) {
    if (n.alpha > kSeen && area(box) < ground) out.push_back(box);
  });
  return out;
}

std::optional<Point> bannerSpot(Point preferred, Point size, const Letterbox& screen,
                                const std::vector<SpotBox>& controls, const std::vector<SpotBox>& pictures) {
  const float left = screen.left(), right = screen.right() - size.x,
              middle = screen.left() + (screen.size.x - size.x) / 2;
  const float top = screen.top(), bottom = screen.bottom() - size.y;
  const Point spots[] = {preferred,       {right, top},  {left, bottom},
                         {right, bottom}, {middle, top}, {middle, bottom}};
  const SpotBox onScreen{screen.left(), screen.top(), screen.right(), screen.bottom()};
  for (const bool sparePictures : {true, false}) {
    for (const Point spot : spots) {
      const SpotBox box{spot.x, spot.y, spot.x + size.x, spot.y + size.y};
      if (!box.within(onScreen)) continue;  // asked for on a screen of another shape
      if (clearOf(box, controls) && (!sparePictures || clearOf(box, pictures))) return spot;
    }
  }
  return std::nullopt;
}

Point bannerSize(const Letterbox& screen) {
  const float units = 1 / std::max(screen.scale, 1.0f);
  return {kBannerPixels.x * units, kBannerPixels.y * units};
}

}  // namespace dh
