/*
 * Flattens a tree of display nodes into a list of its leaves, each with a name, an upright box and
 * an alpha. One recursive walk serves both the drawn objects and the controls, handing the
 * combined transform, alpha and "an ancestor has a handler" down to the children. Groups are
 * descended into but not listed themselves.
 */
#include "tests/support/screen_boxes.hpp"

#include <algorithm>
#include <sstream>

#include "platform/display/shapes.hpp"

namespace dh::testing {
namespace {

std::string nameOf(const Node& node) {
  if (auto* img = dynamic_cast<const Image*>(&node)) return img->file;
  if (auto* text = dynamic_cast<const Text*>(&node)) return "\"" + text->text() + "\"";
  return (node.name.empty() ? std::string("?") : node.name) + " (" + node.kind() + ")";
}

// All four corners are transformed because a rotation can make any of them the extreme: a unit
// square turned by 45 degrees gets a box about 1.41 wide. Without bounds, `box` stays untouched.
bool boxOf(const Node& node, const Affine& t, Box& box) {
  if (!node.hasBounds()) return false;
  float x0, y0, x1, y1;
  node.localBounds(x0, y0, x1, y1);
  bool first = true;
  for (Point corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
    const Point p = t.apply(corner);
    if (first) box = {p.x, p.y, p.x, p.y};
    first = false;
    box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
  }
  return true;
}

void walk(const Group& group, const Affine& t, float alpha, bool onlyInput, bool handled,
          std::vector<Shown>& out) {
  for (const auto& child : group.children()) {
    const Node& n = *child;
    // Skipping a group here drops its whole subtree.
    if (!n.isVisible || (onlyInput && !n.takesInput)) continue;
    const float a = alpha * n.alpha;
    if (a <= 0) continue;
    const Affine ct = t * n.localTransform();
    // A handler on a group counts for the leaves below it, so a plain picture inside a tappable
    // group is listed as a control.
    const bool takes = handled || n.onTap || n.onTouch;
    if (auto* g = dynamic_cast<const Group*>(&n)) {
      walk(*g, ct, a, onlyInput, takes, out);
      continue;
    }
    Box box;
    if ((!onlyInput || takes) && boxOf(n, ct, box)) out.push_back({nameOf(n), box, a});
  }
}

}  // namespace

std::vector<Shown> drawnObjects(const Group& root) {
  std::vector<Shown> out;
  walk(root, root.localTransform(), root.alpha, false, false, out);
  return out;
}

std::vector<Shown> controls(const Group& root) {
  std::vector<Shown> out;
  walk(root, root.localTransform(), root.alpha, true, false, out);
  return out;
}

std::string describe(const Shown& s) {
  std::ostringstream o;
  o << s.what << " [" << s.box.x0 << ", " << s.box.y0 << " .. " << s.box.x1 << ", " << s.box.y1 << "] alpha "
    << s.alpha;
  return o.str();
}

}  // namespace dh::testing
