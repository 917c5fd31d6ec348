#pragma once
// Where the banner may stand: a corner or the middle of the visible screen's top or bottom
// edge, the first of them clear of every control and picture of the screens beneath, so a tap
// meant for a button never opens the advert and the advert hides neither a button nor what the
// screen shows; where every spot covers some picture, the first clear of the controls.
#include <optional>
#include <vector>

#include "platform/display/affine.hpp"
#include "platform/display/letterbox.hpp"
#include "platform/display/node.hpp"

namespace dh {

struct SpotBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // Boxes that only touch (to within a rounding of the letterbox's scale) do not overlap.
  bool overlaps(const SpotBox& o) const {
    constexpr float kTouching = 0.01f;
    return x0 < o.x1 - kTouching && o.x0 < x1 - kTouching && y0 < o.y1 - kTouching && o.y0 < y1 - kTouching;
  }
  bool within(const SpotBox& o) const {
    constexpr float kTouching = 0.01f;
    return x0 >= o.x0 - kTouching && y0 >= o.y0 - kTouching && x1 <= o.x1 + kTouching &&
           y1 <= o.y1 + kTouching;
  }
};

// The boxes, in content units, of every object under `root` that takes taps or touches and
// is there to be seen or pressed (a screen fading in or out counts with its controls).
std::vector<SpotBox> controlBoxes(const Group& root);

// The boxes, in content units, of what the screens under `root` show: every picture, text and
// shape that is seen, apart from those that fill most of the content area (backgrounds, shades).
std::vector<SpotBox> pictureBoxes(const Group& root);

// The top-left corner for a banner of `size`: `preferred` when that is on `screen` and clear
// of every one of `controls` and `pictures`, otherwise the first such corner or edge middle of
// `screen`; when none is clear of both, the first of them clear of the controls; none when
// every one is taken.
std::optional<Point> bannerSpot(Point preferred, Point size, const Letterbox& screen,
                                const std::vector<SpotBox>& controls,
                                const std::vector<SpotBox>& pictures = {});

inline constexpr Point kBannerPixels{320, 50};
// A phone's banner is 320 x 50 of the window's own pixels (CSS pixels in a browser): this many
// content units on `screen`, never more than 320 x 50 units on a window smaller than the content.
Point bannerSize(const Letterbox& screen);

}  // namespace dh
