/*
 * Builds objects into the display tree, finds those under a point, and steps the tree each frame.
 * The factories return raw pointers, while the parent group owns the object. Hit testing and the
 * visible walk go down from the root, multiplying transforms and opacity on the way. An object
 * taken out with removeSelf waits in the graveyard until advance has moved the sprites on, so
 * pointers to it hold until then.
 */
#include "platform/display/stage.hpp"

#include <system_error>

#include "log/log.hpp"

namespace dh {

Stage::Stage(std::filesystem::path assetDir, TextMeasure& measure)
    : assetDir_(std::move(assetDir)), measure_(measure) {
  // removeSelf climbs to the topmost group and buries the object only if stage is set there;
  // otherwise the object is destroyed at once.
  root_.stage = this;
  root_.name = "root";
}

Group* Stage::newGroup(Group& parent) {
  return parent.add<Group>();
}

Image* Stage::newImage(Group& parent, const std::string& file, float width, float height, float x, float y) {
  checkAsset(file);
  Image* img = parent.add<Image>(file, width, height);
  img->x = x, img->y = y;
  return img;
}

Rect* Stage::newRect(Group& parent, float x, float y, float width, float height, Color fill) {
  Rect* r = parent.add<Rect>(width, height, fill);
  r->x = x, r->y = y;
  return r;
}

Text* Stage::newText(Group& parent, const std::string& text, float x, float y, float size, Anchor anchor,
                     Color color) {
  Text* t = parent.add<Text>(measure_, text, size, anchor);
  t->setColor(color);
  t->x = x, t->y = y;
  return t;
}

Sprite* Stage::newSprite(Group& parent, const std::string& sheet, int frameWidth, int frameHeight,
                         int frameCount, std::vector<SpriteSequence> sequences) {
  checkAsset(sheet);
  return parent.add<Sprite>(sheet, frameWidth, frameHeight, frameCount, std::move(sequences));
}

void Stage::setImageFile(Image& image, const std::string& file) {
  checkAsset(file);
  image.file = file;
}

void Stage::checkAsset(const std::string& file) {
  if (!checked_.insert(file).second) return;
  // With an error code the check returns false instead of throwing, so a path that cannot be read
  // counts as missing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(assetDir_ / file, ec)) {
    log::error("display", "missing image file \"", file, "\" (looked in ", assetDir_.string(),
               "); drawing nothing");
  }
}

namespace {

void collectHits(Group& group, const Affine& parentToContent, float parentAlpha, Point p,
                 std::vector<Node*>& out) {
  // Children later in the list are drawn on top, so they are tested first.
  const auto& kids = group.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Node* n = it->get();
    if (!n->isVisible || !n->takesInput) continue;
    const float a = parentAlpha * n->alpha;
    if (a <= 0.0f) continue;
    const Affine t = parentToContent * n->localTransform();
    if (Group* g = n->asGroup()) {
      // Groups have no bounds, so a longer list is the sign that the point fell on something
      // inside. The group goes in after its children, which keeps them ahead of it.
      const size_t before = out.size();
      collectHits(*g, t, a, p, out);
      // A group with its own handler takes what its children leave.
      if (out.size() > before && (g->onTap || g->onTouch)) out.push_back(g);
      continue;
    }
    // The point is taken into the object's own space, where its bounds stay an upright box however
    // it is turned; a scale of 0 leaves no way back.
    if (!n->hasBounds() || !t.invertible()) continue;
    const Point local = t.inverse().apply(p);
    float x0, y0, x1, y1;
    n->localBounds(x0, y0, x1, y1);
    if (local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1) out.push_back(n);
  }
}

// Unlike Group::draw, this passes on objects with opacity 0 and uses the current place without
// blending.
void visit(const Group& group, const Affine& t, float alpha,
           const std::function<void(const Node&, const Affine&, float)>& fn) {
  for (const auto& child : group.children()) {
    if (!child->isVisible) continue;
    const float a = alpha * child->alpha;
    const Affine ct = t * child->localTransform();
    if (const Group* g = child->asGroup()) {
      visit(*g, ct, a, fn);
    } else {
      fn(*child, ct, a);
    }
  }
}

// Visibility is not checked, so a hidden sprite that is playing keeps its time.
void advanceSprites(Group& group, double dtMs) {
  for (const auto& child : group.children()) {
    if (Group* g = child->asGroup())
      advanceSprites(*g, dtMs);
    else
      child->advanceAnimation(dtMs);
  }
}

}  // namespace

std::vector<Node*> Stage::hitStack(Point content) {
  std::vector<Node*> out;
  if (!root_.isVisible || root_.alpha <= 0) return out;
  collectHits(root_, root_.localTransform(), root_.alpha, content, out);
  return out;
}

namespace {
void remember(Group& group) {
  group.rememberPlace();
  for (const auto& child : group.children()) {
    if (Group* g = child->asGroup())
      remember(*g);
    else
      child->rememberPlace();
  }
}
}  // namespace

void Stage::rememberPlaces() {
  remember(root_);
}

uint64_t Stage::drawState() const {
  DrawState state;
  // Group::addDrawState adds the fields of its children, not its own, so the root's go in here.
  state.add(root_.isVisible), state.add(root_.x), state.add(root_.y), state.add(root_.xScale);
  state.add(root_.yScale), state.add(root_.rotation), state.add(root_.alpha);
  if (root_.isVisible) root_.addDrawState(state);
  return state.value();
}

void Stage::advance(double dtMs) {
  advanceSprites(root_, dtMs);
  // This destroys removed objects along with their handlers, so advance must not be called from
  // inside one.
  collectGarbage();
}

void forEachVisible(const Group& root, const std::function<void(const Node&, const Affine&, float)>& fn) {
  if (!root.isVisible) return;
  visit(root, root.localTransform(), root.alpha, fn);
}

}  // namespace dh
