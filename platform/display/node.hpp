#pragma once
// The display tree: groups hold children drawn in order (later on top). Every object has a
// position (its centre unless said otherwise), scale, rotation in degrees clockwise and an
// opacity; a group's transform and opacity apply to everything in it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/affine.hpp"
#include "platform/display/canvas.hpp"
#include "platform/display/draw_state.hpp"

namespace dh {

class Group;
class Stage;

// A finger goes down, moves, and is lifted.
enum class TouchPhase { Began, Moved, Ended };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;  // content coordinates
  int id = 1;          // finger
};

struct TapEvent {
  float x = 0, y = 0;
};

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  float x = 0, y = 0;
  float xScale = 1, yScale = 1;
  float rotation = 0;
  float alpha = 1;
  bool isVisible = true;
  // False keeps the object and everything in it from taking touches and taps (a scene
  // that is fading out).
  bool takesInput = true;
  std::string name;  // for tests and the runner's object listing

  // A handler makes the object take the event; without one it passes to what lies below.
  std::function<void(const TapEvent&)> onTap;
  std::function<void(const TouchEvent&)> onTouch;

  Group* parent() const { return parent_; }
  void setScale(float s) { xScale = yScale = s; }
  // Takes the object out of its group; it is destroyed at the end of the frame, so a handler
  // may remove its own object.
  void removeSelf();
  // The object, or a group it is in, has been removed: it waits to be destroyed and takes
  // part in nothing any more (no transition of it ends, no finger lifted from it reaches it),
  // as what it would call back may be gone already (the scene that built it).
  bool removed() const;

  Affine localTransform() const { return Affine::translateRotateScale(x, y, rotation, xScale, yScale); }
  // The transform `blend` of the way from the previous frame's to this one's (see Canvas::blend).
  Affine drawTransform(float blend) const;
  // Keeps this frame's place for drawing between it and the next (Stage::rememberPlaces).
  void rememberPlace() { before_ = {x, y, rotation, xScale, yScale, true}; }
  Affine toContent() const;  // local space to content area
  float effectiveAlpha() const;
  bool effectivelyVisible() const;

  // Transitions and timers hold this to learn whether the object still exists.
  std::weak_ptr<void> lifeToken() const { return life_; }

  // Local bounds for hit testing and drawing; groups have none of their own.
  virtual bool hasBounds() const { return false; }
  virtual void localBounds(float& x0, float& y0, float& x1, float& y1) const { x0 = y0 = x1 = y1 = 0; }
  virtual void draw(Canvas& canvas, const Affine& toScreen, float alpha) const = 0;
  // Adds what draw reads beyond the common fields (file, size, colour, text, frame...): every
  // kind of object that draws something of its own must add all of it.
  virtual void addDrawState(DrawState& state) const = 0;
  // For the headless runner's listings.
  virtual const char* kind() const = 0;
  // The group this object is, if it is one: the stage walks its tree every frame, and asks this
  // of every object, which a virtual call answers far sooner than a dynamic_cast.
  virtual Group* asGroup() { return nullptr; }
  const Group* asGroup() const { return const_cast<Node*>(this)->asGroup(); }
  // Moves an animation of its own on by dtMs (a playing sprite); nothing for most objects.
  virtual void advanceAnimation(double dtMs) { (void)dtMs; }

 private:
  friend class Group;
  Group* parent_ = nullptr;
  bool removed_ = false;
  std::shared_ptr<void> life_;
  struct Place {
    float x = 0, y = 0, rotation = 0, xScale = 1, yScale = 1;
    bool known = false;  // an object made since the last frame has no earlier place
  } before_;
};

class Group : public Node {
 public:
  template <typename T, typename... Args>
  T* add(Args&&... args) {
    auto node = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = node.get();
    insert(std::move(node));
    return raw;
  }
  Node* insert(std::unique_ptr<Node> node);
  Node* insertAt(size_t index, std::unique_ptr<Node> node);
  std::unique_ptr<Node> detach(Node* child);
  void moveToFront(Node* child);
  void clear();

  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t numChildren() const { return children_.size(); }

  void draw(Canvas& canvas, const Affine& toScreen, float alpha) const override;
  // The children that draw, each with its common fields, in drawing order.
  void addDrawState(DrawState& state) const override;
  const char* kind() const override { return "group"; }
  Group* asGroup() override { return this; }

  // Set on the root group only, so removeSelf can reach the stage's graveyard.
  Stage* stage = nullptr;

 private:
  std::vector<std::unique_ptr<Node>> children_;
};

}  // namespace dh
