#include "platform/display/node.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.hpp"

namespace dh {

Node::Node() : life_(std::make_shared<char>(0)) {}
Node::~Node() = default;

bool Node::removed() const {
  for (const Node* n = this; n; n = n->parent_)
    if (n->removed_) return true;
  return false;
}

void Node::removeSelf() {
  if (!parent_) return;
  removed_ = true;
  Group* root = parent_;
  while (root->parent()) root = root->parent();
  std::unique_ptr<Node> self = parent_->detach(this);
  if (root->stage) {
    root->stage->bury(std::move(self));
  }
  // Without a stage the tree is not being dispatched, so it may go at once.
}

Affine Node::drawTransform(float blend) const {
  if (blend >= 1 || !before_.known) return localTransform();
  // A jump this far in one frame is a move to a new place, not a motion to draw.
  constexpr float kJump = 150, kTurn = 90;
  float turn = std::remainder(rotation - before_.rotation, 360.0f);
  if (std::fabs(x - before_.x) > kJump || std::fabs(y - before_.y) > kJump || std::fabs(turn) > kTurn) {
    return localTransform();
  }
  const auto mix = [blend](float from, float to) { return from + (to - from) * blend; };
  return Affine::translateRotateScale(mix(before_.x, x), mix(before_.y, y), rotation - turn * (1 - blend),
                                      mix(before_.xScale, xScale), mix(before_.yScale, yScale));
}

Affine Node::toContent() const {
  Affine t = localTransform();
  for (const Group* g = parent_; g; g = g->parent()) t = g->localTransform() * t;
  return t;
}

float Node::effectiveAlpha() const {
  float a = alpha;
  for (const Group* g = parent_; g; g = g->parent()) a *= g->alpha;
  return a;
}

bool Node::effectivelyVisible() const {
  if (!isVisible) return false;
  for (const Group* g = parent_; g; g = g->parent())
    if (!g->isVisible) return false;
  return true;
}

Node* Group::insert(std::unique_ptr<Node> node) {
  return insertAt(children_.size(), std::move(node));
}

Node* Group::insertAt(size_t index, std::unique_ptr<Node> node) {
  if (node->parent_) {
    // Moving an object between groups keeps it alive.
    node = node->parent_->detach(node.get());
  }
  node->parent_ = this;
  Node* raw = node.get();
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<long>(index), std::move(node));
  return raw;
}

std::unique_ptr<Node> Group::detach(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

void Group::moveToFront(Node* child) {
  auto node = detach(child);
  if (node) insert(std::move(node));
}

void Group::clear() {
  while (!children_.empty()) children_.back()->removeSelf();
}

void Group::draw(Canvas& canvas, const Affine& toScreen, float alphaIn) const {
  for (const auto& child : children_) {
    if (!child->isVisible) continue;
    const float a = alphaIn * child->alpha;
    if (a <= 0.0f) continue;
    child->draw(canvas, toScreen * child->drawTransform(canvas.blend), a);
  }
}

void Group::addDrawState(DrawState& state) const {
  // The same walk as draw: what draw skips leaves no mark.
  for (const auto& child : children_) {
    if (!child->isVisible || child->alpha <= 0.0f) continue;
    state.add(child->x), state.add(child->y);
    state.add(child->xScale), state.add(child->yScale);
    state.add(child->rotation), state.add(child->alpha);
    state.add(std::string_view(child->kind()));
    child->addDrawState(state);
  }
  state.add(static_cast<int>(-1));  // the end of this group: moving a child out of it shows
}

}  // namespace dh
