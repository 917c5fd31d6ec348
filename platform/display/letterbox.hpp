#pragma once
// The 480 x 320 content area fitted into a window of any shape: scaled as large as it fits
// and centred, so the window's other shape adds margins at the sides (a wide phone) or above
// and below (a tablet). The visible screen is the whole window in content units; what lies
// outside the content area but inside it shows in the margins. Pieces that belong at the
// screen's edges (the race's bar and controls, the banner) follow the visible screen, and are
// told when the window changes shape.
#include "platform/display/affine.hpp"
#include "platform/events/listener_list.hpp"

namespace dh {

struct Letterbox {
  float scale = 1;                 // window pixels to a content unit
  float offsetX = 0, offsetY = 0;  // the content area's top-left corner in window pixels
  Point origin{0, 0};              // the window's top-left corner in content units
  Point size{480, 320};            // the window in content units

  float left() const { return origin.x; }
  float top() const { return origin.y; }
  float right() const { return origin.x + size.x; }
  float bottom() const { return origin.y + size.y; }
};

// The content area in a window of width x height pixels (both above 0).
Letterbox fitContent(float width, float height);

class VisibleScreen {
 public:
  const Letterbox& fit() const { return fit_; }
  Point origin() const { return fit_.origin; }
  Point size() const { return fit_.size; }

  // The window now has this many pixels; listeners hear of a new shape or place.
  void fitWindow(float width, float height);

  ListenerList::Id addListener(std::function<void()> fn) { return listeners_.add(std::move(fn)); }
  void removeListener(ListenerList::Id id) { listeners_.remove(id); }

 private:
  Letterbox fit_;
  ListenerList listeners_;
};

}  // namespace dh
