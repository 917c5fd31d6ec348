// Where the banner stands: the first corner or edge middle clear of controls and pictures,
// else the first clear of controls, else nowhere; and its size, a phone's 320 x 50 pixels.
#include "platform/ads/banner_spot.hpp"

#include <gtest/gtest.h>

namespace dh {
namespace {

// A 3:2 window of 960 x 640 pixels: the content area as it is, two pixels a unit.
Letterbox threeByTwo() {
  return fitContent(960, 640);
}

TEST(BannerSpot, TheFirstSpotClearOfControlsAndPicturesElseOfControlsElseNone) {
  const Letterbox screen = threeByTwo();
  const Point size = bannerSize(screen);
  ASSERT_FLOAT_EQ(size.x, 160);
  ASSERT_FLOAT_EQ(size.y, 25);
  const SpotBox topLeft{0, 0, 30, 20}, topRight{450, 0, 480, 20}, bottomLeft{0, 300, 30, 320},
      bottomRight{450, 300, 480, 320}, topMiddle{230, 0, 250, 20}, bottomMiddle{230, 300, 250, 320};
  struct Case {
    const char* what;
    std::vector<SpotBox> controls, pictures;
    std::optional<Point> spot;
  };
  const Case cases[] = {
      {"nothing in the way: where it was asked for", {}, {}, Point{0, 0}},
      {"a picture at the top left: the top right", {}, {topLeft}, Point{320, 0}},
      {"pictures in the top corners, a button bottom left: bottom right",
       {bottomLeft},
       {topLeft, topRight},
       Point{320, 295}},
      {"pictures everywhere but the bottom middle",
       {},
       {topLeft, topRight, bottomLeft, bottomRight, topMiddle},
       Point{160, 295}},
      {"pictures in every spot: the first clear of the buttons",
       {topLeft},
       {topRight, bottomLeft, bottomRight, topMiddle, bottomMiddle},
       Point{320, 0}},
      {"buttons in every spot: none",
       {topLeft, topRight, bottomLeft, bottomRight, topMiddle, bottomMiddle},
       {},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto spot = bannerSpot({0, 0}, size, screen, c.controls, c.pictures);
    ASSERT_EQ(spot.has_value(), c.spot.has_value());
    if (!spot) continue;
    EXPECT_FLOAT_EQ(spot->x, c.spot->x);
    EXPECT_FLOAT_EQ(spot->y, c.spot->y);
  }
}

TEST(BannerSpot, APhonesBannerIs320By50OfTheWindowsPixels) {
  struct Case {
    float width, height, unitsWide, unitsHigh;
  };
  const Case cases[] = {
      {844, 390, 320 / (390.0f / 320), 50 / (390.0f / 320)},
      {1024, 768, 320 / (1024.0f / 480), 50 / (1024.0f / 480)},
      {2560, 1080, 320 / (1080.0f / 320), 50 / (1080.0f / 320)},
      {480, 320, 320, 50},
      {240, 160, 320, 50},  // a window smaller than the content: no larger than the content's
  };
  for (const Case& c : cases) {
    const Point size = bannerSize(fitContent(c.width, c.height));
    EXPECT_NEAR(size.x, c.unitsWide, 0.01) << c.width << "x" << c.height;
    EXPECT_NEAR(size.y, c.unitsHigh, 0.01) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace dh
