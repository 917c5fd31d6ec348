#pragma once
// Where the race scene places its pieces on the 480 x 320 content area: the heads-up bar and
// the place list, the countdown, the mini-map, the touch controls of the three layouts and the
// pause panel. Positions are centres; the bar and the steering areas hang from the top of the
// visible screen, which the letterbox moves, and the buttons stand at its bottom corners.
#include <array>

namespace dh::race::layout {

struct Place {
  float x = 0;
  float y = 0;
};

struct Size {
  float width = 0;
  float height = 0;
};

// The car's place on the screen (the world slides under it) and the countdown's centre.
inline constexpr Place kScreenCentre{240, 160};

// --- the heads-up bar ----------------------------------------------------------------------
inline constexpr float kBarDrop = 20;  // the bar's centre below the screen's top
inline constexpr Size kBar{800, 40};
inline constexpr float kBarTextSize = 11;
inline constexpr Place kPauseButton{20, 0};  // y: on the bar
inline constexpr Size kPauseButtonSize{30, 30};
// best lap above last lap, in the middle of the bar
inline constexpr float kLapTimesX = 240;
inline constexpr float kLapTimesDrop = 10;  // each above or below the bar's centre
// "Total Time:" over the time, right-aligned; "Lap: n/m" over "Position: n", left-aligned
inline constexpr float kTotalTimeRight = 420;
inline constexpr float kLapTextLeft = 60;
inline constexpr float kBarRowDrop = 9;

// --- the place list: one row per car, position 1 at the top ----------------------------------
// The rows stand close enough that the fourth clears the tops of the buttons standing on
// the screen's bottom edge.
inline constexpr float kPlaceListTop = 98;
inline constexpr float kPlaceRowStep = 16;
inline constexpr float kPlaceLabelX = 30;
inline constexpr float kPlaceLabelSize = 13;
inline constexpr float kHelmetX = 50;
inline constexpr Size kOpponentHelmet{10, 10};
inline constexpr Size kPlayerHelmet{15, 15};
inline constexpr float kRowFlagX = 75;
inline constexpr Size kRowFlag{20, 12};
constexpr float placeRowY(int position) {
  return kPlaceListTop + kPlaceRowStep * static_cast<float>(position);
}

// --- the countdown and the finish ----------------------------------------------------------
inline constexpr Size kTarget{70, 70};    // spins away over the screen's centre
inline constexpr Place kSignal{240, 90};  // "get ready", "go" and the finish flag
inline constexpr Size kSignalSize{200, 50};
inline constexpr Size kFinishFlag{80, 50};

// --- the mini-map: the world at 1 : 20, its top-left corner at (0, 55) ------------------------
inline constexpr float kMapScale = 20;
inline constexpr Place kMapCorner{0, 55};
inline constexpr Size kMap{100, 50};
inline constexpr Place kMapCentre{kMapCorner.x + kMap.width / 2, kMapCorner.y + kMap.height / 2};
static_assert(kMapCentre.x == 50 && kMapCentre.y == 80);
static_assert(kMap.width * kMapScale == 2000 && kMap.height * kMapScale == 1000, "the whole world");
inline constexpr float kPlayerDot = 5, kOpponentDot = 3;

// --- the touch controls --------------------------------------------------------------------
inline constexpr Size kControlButton{80, 150};
inline constexpr float kControlButtonAlpha = 0.6f;
inline constexpr float kPressAbove = 30;  // a finger presses this far above a button's centre
// x of the left, right, throttle and brake buttons of layouts 2 and 3 (in Control order) on a
// screen the content area's own shape; each keeps its distance from the nearer side edge of a
// wider screen, where the thumbs rest
inline constexpr std::array<float, 4> kLayout2ButtonX{310, 400, 170, 80};
inline constexpr std::array<float, 4> kLayout3ButtonX{80, 170, 400, 310};
constexpr float buttonX(float contentX, float screenLeft, float screenRight) {
  return contentX < kScreenCentre.x ? screenLeft + contentX : screenRight - (2 * kScreenCentre.x - contentX);
}
// The buttons stand on the screen's bottom edge, whole.
constexpr float buttonRowY(float screenBottom) {
  return screenBottom - kControlButton.height / 2;
}
static_assert(buttonX(80, 0, 480) == 80 && buttonX(400, 0, 480) == 400);
static_assert(buttonX(80, -106, 586) == -26 && buttonX(400, -106, 586) == 506);
static_assert(placeRowY(4) + kPlaceLabelSize / 2 < buttonRowY(320) - kControlButton.height / 2,
              "the place list's last row clears the buttons");
// Layout 1: two invisible halves of the screen, 10 units below the heads-up bar, pressed at
// their middles; its pedals lie far below the screen, out of reach.
inline constexpr float kSteerAreaTop = 50;  // below the screen's top
inline constexpr Size kSteerArea{400, 400};
inline constexpr float kSteerLeftX = 40, kSteerRightX = 440;
inline constexpr Place kSteerLeftPress{100, 200}, kSteerRightPress{380, 200};
inline constexpr float kHiddenPedalY = 10000;
inline constexpr float kHiddenThrottleX = 400, kHiddenBrakeX = 310;
static_assert(kSteerAreaTop == kBarDrop + kBar.height / 2 + 10);

// --- the pause panel -----------------------------------------------------------------------
inline constexpr Size kShade{800, 600};  // over the whole screen and its margins
inline constexpr Size kPanelButton{180, 60};
inline constexpr Place kContinueButton{240, 110};
inline constexpr Place kSoundButton{140, 190};
inline constexpr Place kVibrationButton{340, 190};
inline constexpr Place kCameraButton{140, 270};
inline constexpr Place kEndRaceButton{340, 270};

// Where an object goes that must not be tapped any more (the pause button after the finish).
inline constexpr float kOutOfReachY = -10000;

}  // namespace dh::race::layout
