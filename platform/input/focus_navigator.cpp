#include "platform/input/focus_navigator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/input.hpp"

namespace dh {
namespace {

// The opacity the screens give a control that cannot act.
constexpr float kDimmedAlpha = 0.5f;
// After the focused button has gone (the screen changed, its set slid away) the focus waits
// until nothing moves and the screen's buttons have stood still this many frames, then shows
// on the first.
constexpr int kSettleFrames = 8;
constexpr float kRing = 2.5f;    // width of the highlight's bars, content units
constexpr float kShadow = 1.5f;  // a dark edge on both sides, so the ring shows on light art too
constexpr float kArtMargin = 2;  // the ring's outer edge this far inside the button's picture
constexpr Color kRingColour{1.0f, 0.84f, 0.12f, 1};
constexpr Color kShadowColour{0.05f, 0.04f, 0.02f, 0.75f};

void grow(FocusNavigator::Box& box, Point p) {
  box.x0 = std::min(box.x0, p.x), box.y0 = std::min(box.y0, p.y);
  box.x1 = std::max(box.x1, p.x), box.y1 = std::max(box.y1, p.y);
}

void addBounds(const Node& node, const Affine& toContent, FocusNavigator::Box& box, bool& any) {
  if (!node.isVisible) return;
  if (auto* g = dynamic_cast<const Group*>(&node)) {
    for (const auto& child : g->children()) addBounds(*child, toContent * child->localTransform(), box, any);
    return;
  }
  if (!node.hasBounds()) return;
  float x0, y0, x1, y1;
  node.localBounds(x0, y0, x1, y1);
  for (Point corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}}) {
    const Point p = toContent.apply(corner);
    if (!any) box = {p.x, p.y, p.x, p.y};
    any = true;
    grow(box, p);
  }
}

// Every object with a tap handler that could take a tap, in tree order.
void collectTappable(const Group& group, float parentAlpha, std::vector<Node*>& out) {
  for (const auto& child : group.children()) {
    Node* n = child.get();
    if (!n->isVisible || !n->takesInput) continue;
    const float a = parentAlpha * n->alpha;
    if (a <= 0.0f) continue;
    if (n->onTap && n->alpha != kDimmedAlpha) out.push_back(n);
    if (auto* g = dynamic_cast<const Group*>(n)) collectTappable(*g, a, out);
  }
}

// A tap at the centre of the box reaches this very object.
bool reachable(Stage& stage, Node* node, Point centre) {
  for (Node* hit : stage.hitStack(centre)) {
    if (hit->onTap) return hit == node;
  }
  return false;
}

bool inContentArea(const FocusNavigator::Box& b) {
  const Point c = b.centre();
  const bool inside = c.x >= 0 && c.x <= kContentWidth && c.y >= 0 && c.y <= kContentHeight;
  // An object that covers the whole area is a catcher of stray taps (a dialog's backdrop),
  // not a button.
  const bool covers = b.x0 <= 0 && b.y0 <= 0 && b.x1 >= kContentWidth && b.y1 >= kContentHeight;
  return inside && !covers;
}

}  // namespace

bool FocusNavigator::contentBox(const Node& node, Box& out) {
  Affine toParent;  // the transform of the node's parent chain
  for (const Group* g = node.parent(); g; g = g->parent()) toParent = g->localTransform() * toParent;
  bool any = false;
  addBounds(node, toParent * node.localTransform(), out, any);
  return any;
}

std::vector<Node*> FocusNavigator::buttons() const {
  std::vector<Node*> tappable;
  Group& root = stage_.root();
  if (root.isVisible && root.alpha > 0) collectTappable(root, root.alpha, tappable);
  struct Entry {
    Node* node;
    Box box;
  };
  std::vector<Entry> found;
  for (Node* n : tappable) {
    Box box;
    if (!contentBox(*n, box) || !inContentArea(box)) continue;
    if (!reachable(stage_, n, box.centre())) continue;
    found.push_back({n, box});
  }
  // Reading order: rows top to bottom (a button whose centre lies within the height of a row's
  // first button belongs to that row), left to right within a row.
  std::stable_sort(found.begin(), found.end(),
                   [](const Entry& a, const Entry& b) { return a.box.centre().y < b.box.centre().y; });
  std::vector<Node*> ordered;
  for (size_t start = 0; start < found.size();) {
    size_t end = start + 1;
    const Box& head = found[start].box;
    while (end < found.size() && found[end].box.centre().y <= head.y1) ++end;
    std::stable_sort(found.begin() + static_cast<long>(start), found.begin() + static_cast<long>(end),
                     [](const Entry& a, const Entry& b) { return a.box.centre().x < b.box.centre().x; });
    for (size_t i = start; i < end; ++i) ordered.push_back(found[i].node);
    start = end;
  }
  return ordered;
}

Node* FocusNavigator::focused() const {
  if (!focused_ || focusedLife_.expired()) return nullptr;
  return focused_;
}

void FocusNavigator::showIn(Group& layer) {
  highlight_ = stage_.newGroup(layer);
  highlight_->name = "focus";
  highlight_->takesInput = false;
  highlight_->isVisible = false;
  for (int i = 0; i < 8; ++i) stage_.newRect(*highlight_, 0, 0, 1, 1, i < 4 ? kShadowColour : kRingColour);
}

void FocusNavigator::focus(Node* node) {
  focused_ = node;
  focusedLife_ = node ? node->lifeToken() : std::weak_ptr<void>{};
  shown_ = node != nullptr;
  lostFrames_ = 0;
  update();
}

void FocusNavigator::hide() {
  rest();
  keyboard_ = false;
}

void FocusNavigator::rest() {
  shown_ = false;
  focused_ = nullptr;
  focusedLife_.reset();
  if (highlight_) highlight_->isVisible = false;
}

bool FocusNavigator::onKey(const KeyEvent& e) {
  const std::string& k = e.keyName;
  const bool nav = k == "tab" || k == "backtab" || k == "left" || k == "right" || k == "up" || k == "down" ||
                   k == "padLeft" || k == "padRight" || k == "padUp" || k == "padDown" || k == "enter" ||
                   k == "padA";
  if (!nav) return false;
  if (e.phase != "down") return true;
  keyboard_ = true;
  std::vector<Node*> all = buttons();
  Node* current = focused();
  if (!current || std::find(all.begin(), all.end(), current) == all.end()) {
    // The first key shows the focus, on the first button (the last for backtab).
    if (!all.empty()) focus(k == "backtab" ? all.back() : all.front());
    return true;
  }
  if (k == "enter" || k == "padA") {
    press();
  } else if (k == "tab") {
    step(1);
  } else if (k == "backtab") {
    step(-1);
  } else if (k == "left" || k == "padLeft") {
    move(Way::Left);
  } else if (k == "right" || k == "padRight") {
    move(Way::Right);
  } else if (k == "up" || k == "padUp") {
    move(Way::Up);
  } else {
    move(Way::Down);
  }
  return true;
}

void FocusNavigator::step(int by) {
  std::vector<Node*> all = buttons();
  if (all.empty()) return;
  const auto at = std::find(all.begin(), all.end(), focused());
  const long n = static_cast<long>(all.size());
  const long i = at == all.end() ? 0 : ((at - all.begin()) + by + n) % n;
  focus(all[static_cast<size_t>(i)]);
}

void FocusNavigator::move(Way way) {
  Box from;
  Node* current = focused();
  if (!current || !contentBox(*current, from)) return;
  const Point c = from.centre();
  Node* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (Node* n : buttons()) {
    Box b;
    if (n == current || !contentBox(*n, b)) continue;
    const Point p = b.centre();
    const float dx = p.x - c.x, dy = p.y - c.y;
    float ahead = 0, aside = 0;
    switch (way) {
      case Way::Left:
        ahead = -dx, aside = dy;
        break;
      case Way::Right:
        ahead = dx, aside = dy;
        break;
      case Way::Up:
        ahead = -dy, aside = dx;
        break;
      case Way::Down:
        ahead = dy, aside = dx;
        break;
    }
    if (ahead <= 1) continue;
    const float cost = ahead + 2 * std::fabs(aside);
    if (cost < bestCost) bestCost = cost, best = n;
  }
  if (best) {
    focus(best);
  } else {
    step(way == Way::Left || way == Way::Up ? -1 : 1);
  }
}

void FocusNavigator::press() {
  Node* n = focused();
  Box b;
  if (!n || !n->onTap || !contentBox(*n, b)) return;
  auto handler = n->onTap;  // the handler may remove its object
  handler({b.centre().x, b.centre().y});
}

// The focused button can no longer be pressed though it is still there: a dialog opened over
// it (the focus goes into the dialog and comes back when it closes), or it was dimmed (the
// focus goes to the nearest button). Answers whether the focus moved.
bool FocusNavigator::leaveUnpressable(Node& n, const Box& b) {
  const bool dimmed = n.alpha == kDimmedAlpha;
  const bool covered = !dimmed && !reachable(stage_, &n, b.centre());
  if (!dimmed && !covered) return false;
  const std::vector<Node*> all = buttons();
  if (all.empty()) return false;  // a screen fading in: nothing to go to yet
  if (covered) {
    covered_.push_back({&n, n.lifeToken()});
    focus(all.front());
    return true;
  }
  Node* nearest = all.front();
  float best = std::numeric_limits<float>::max();
  for (Node* other : all) {
    Box o;
    contentBox(*other, o);
    const float d = std::hypot(o.centre().x - b.centre().x, o.centre().y - b.centre().y);
    if (d < best) best = d, nearest = other;
  }
  focus(nearest);
  return true;
}

// The button a closed dialog had covered, when it can be pressed again.
Node* FocusNavigator::uncovered() {
  const std::vector<Node*> all = buttons();
  while (!covered_.empty()) {
    const Covered c = covered_.back();
    if (c.life.expired()) {
      covered_.pop_back();
      continue;
    }
    if (std::find(all.begin(), all.end(), c.node) == all.end()) return nullptr;  // still covered
    covered_.pop_back();
    return c.node;
  }
  return nullptr;
}

void FocusNavigator::update() {
  if (!highlight_) return;
  Node* n = focused();
  Box b;
  bool showing = shown_ && n && n->effectivelyVisible() && n->effectiveAlpha() > 0 && contentBox(*n, b) &&
                 inContentArea(b);
  if (showing && keyboard_ && leaveUnpressable(*n, b)) return;
  highlight_->isVisible = showing;
  if (!showing) {
    if (!keyboard_ || (playing_ && playing_())) return;
    // A dialog has closed: back to the button it had covered.
    if (Node* back = uncovered()) {
      focus(back);
      return;
    }
    // Its button has gone: once the screen has settled, the focus shows on its first button.
    std::vector<Node*> all = buttons();
    std::vector<float> still;
    for (Node* n : all) {
      Box box;
      contentBox(*n, box);
      still.insert(still.end(), {box.x0, box.y0, box.x1, box.y1});
    }
    const bool resting = (!moving_ || !moving_()) && still == lastBoxes_ && all == lastButtons_;
    lostFrames_ = resting ? lostFrames_ + 1 : 0;
    lastBoxes_ = std::move(still);
    lastButtons_ = all;
    if (lostFrames_ >= kSettleFrames && !all.empty()) focus(all.front());
    return;
  }
  lostFrames_ = 0;
  lastButtons_.clear();
  // The ring lies within the button's picture, on the edge of its body, so it crosses
  // nothing beside the button (a label just above it).
  const float inset = kArtMargin + (kRing + 2 * kShadow) / 2;
  const float w = b.x1 - b.x0 - 2 * inset, h = b.y1 - b.y0 - 2 * inset;
  const Point c = b.centre();
  const auto& bars = highlight_->children();
  // the four dark bars, then the four bright ones over them
  for (size_t i = 0; i < 8; ++i) {
    auto& r = static_cast<Rect&>(*bars[i]);
    const float t = i < 4 ? kRing + 2 * kShadow : kRing;
    const bool across = i % 4 < 2;
    const float side = (i % 2 == 0) ? -0.5f : 0.5f;
    r.x = across ? c.x : c.x + side * w;
    r.y = across ? c.y + side * h : c.y;
    r.width = across ? w + t : t;
    r.height = across ? t : h + t;
  }
}

}  // namespace dh
