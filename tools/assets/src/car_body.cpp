// Top-down car art. Every class is built from the same parts (tyres, painted panels, race
// number, driver's helmet) in its own shape: midgets are small open-wheelers, sprint cars
// carry a big top wing and a nose wing, modifieds have open front wheels ahead of a slab-sided
// body, late models are fully bodied wedges.
#include "car_body.hpp"

#include <array>
#include <cmath>
#include <string>

namespace dh::assets {
namespace {

constexpr double kDeg = kPi / 180.0;

// Each entry holds the body, accent and number colours in that order. Entry 0 belongs to car 1,
// and liveryFor hard-codes the length 12, so a change in size needs a change there too.
constexpr std::array<Livery, 12> kLiveries{{
    {hex(0xd7261e), hex(0xffffff), hex(0xffffff)},  // 1 red
    {hex(0x1f5fd6), hex(0xffd21a), hex(0xffffff)},  // 2 blue
    {hex(0xf5c400), hex(0x1a1a1a), hex(0x1a1a1a)},  // 3 yellow
    {hex(0x1f9a3a), hex(0xffffff), hex(0xffffff)},  // 4 green
    {hex(0xf47a12), hex(0x1a1a1a), hex(0x1a1a1a)},  // 5 orange
    {hex(0x7a2fc0), hex(0xfff06a), hex(0xffffff)},  // 6 purple
    {hex(0xefefef), hex(0xd7261e), hex(0x1a1a1a)},  // 7 white
    {hex(0x262626), hex(0xff8a00), hex(0xffffff)},  // 8 black
    {hex(0x12b5c9), hex(0x0d2a66), hex(0xffffff)},  // 9 teal
    {hex(0xe83e8c), hex(0xffffff), hex(0xffffff)},  // 10 pink
    {hex(0x8fd400), hex(0x14501e), hex(0x14501e)},  // 11 lime
    {hex(0x8a1c2b), hex(0xf2c14e), hex(0xf2c14e)},  // 12 maroon and gold
}};

constexpr Rgb kTyre = hex(0x1c1c1e);
constexpr Rgb kMetal = hex(0x8c8f94);
constexpr Rgb kGlass = hex(0x1d2833);

// Strokes the current path and clears it, so any fill of the same path has to come first and keep
// it with cairo_fill_preserve.
void ink(cairo_t* cr, double width) {
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Fills the current path with the paint, shaded darker toward the sides, and outlines it.
void paint(cairo_t* cr, Rgb c, double halfWidth, double outline = 1.6) {
  // The gradient is fixed around x = 0, not around the path, so the shading is only symmetrical
  // for panels centred on the car's axis, with halfWidth matching the panel. For a body 72 wide,
  // halfWidth 36 puts the flat bright band between about x = -5.8 and 5.8.
  cairo_pattern_t* p = cairo_pattern_create_linear(-halfWidth, 0, halfWidth, 0);
  const Rgb edge = darker(c, 0.35), mid = lighter(c, 0.22);
  cairo_pattern_add_color_stop_rgb(p, 0, edge.r, edge.g, edge.b);
  cairo_pattern_add_color_stop_rgb(p, 0.42, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(p, 0.58, mid.r, mid.g, mid.b);
  cairo_pattern_add_color_stop_rgb(p, 1, edge.r, edge.g, edge.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  ink(cr, outline);
}

// Works in the tyre's own frame, centred on (cx, cy), so the rounded outline, shading and tread
// all turn together with the steering angle, which is in degrees.
void tyre(cairo_t* cr, double cx, double cy, double w, double h, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle * kDeg);
  cairo_new_path(cr);
  roundedRect(cr, -w / 2, -h / 2, w, h, w * 0.3);
  cairo_pattern_t* p = cairo_pattern_create_linear(-w / 2, 0, w / 2, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.05, 0.06);
  cairo_pattern_add_color_stop_rgb(p, 0.5, 0.24, 0.24, 0.26);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.05, 0.06);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  ink(cr, 1.2);
  // Tread blocks.
  for (double y = -h / 2 + 4; y < h / 2 - 2; y += 5) {
    cairo_rectangle(cr, -w / 2 + 2, y, w - 4, 1.6);
    setColour(cr, kTyre, 0.9);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Draws the line twice, first in ink 1.6 wider, then in the colour, which leaves a 0.8 rim on each
// side. Round caps carry the bar half its width past both end points.
void bar(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb c = kMetal) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  setColour(cr, colours::kInk);
  cairo_set_line_width(cr, width + 1.6);
  cairo_stroke_preserve(cr);
  setColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

// What one drawing of a car needs besides its shape.
struct CarLook {
  // The number as printed, not wrapped like the livery: car 13 shows 13 in the colours of car 1.
  int index;
  Livery l;
  double steer;
  double numberTurn;
};

void raceNumber(cairo_t* cr, const CarLook& car, double cx, double cy, double size) {
  const std::string text = std::to_string(car.index);
  const Livery& l = car.l;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, car.numberTurn * kDeg);
  cx = cy = 0;
  // The sum of the three channels, each 0 to 1, decides the contrast: white digits reach 3.0 and
  // get a dark outline, digits in 0x1a1a1a reach about 0.3 and get a white one.
  const Rgb outline = (l.number.r + l.number.g + l.number.b > 1.5) ? colours::kInk : hex(0xffffff);
  drawText(cr, text, cx, cy, size, {l.number, l.number, outline, size * 0.07, 0});
  cairo_restore(cr);
}

// paint shades around x = 0, so the helmet is expected on the car's centre line, where both
// callers place it.
void helmet(cairo_t* cr, double cx, double cy, double r, const Livery& l) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  paint(cr, l.accent, r, 1.3);
  cairo_new_path(cr);
  // With y pointing down, 1.5 pi is straight ahead, so this arc of 126 degrees puts the visor at
  // the front of the helmet.
  cairo_arc(cr, cx, cy - r * 0.25, r * 0.62, kPi * 1.15, kPi * 1.85);
  setColour(cr, kGlass);
  cairo_set_line_width(cr, r * 0.35);
  cairo_stroke(cr);
}

// A stripe of the accent colour down the middle of a panel.
void centreStripe(cairo_t* cr, double y0, double y1, double w, const Livery& l) {
  cairo_rectangle(cr, -w / 2, y0, w, y1 - y0);
  setColour(cr, l.accent, 0.9);
  cairo_fill(cr);
}

// The origin is the car's centre and the nose points to negative y; the other classes use the same
// frame. Painting goes from the ground up, wheels, axles, bodywork, then cockpit and cage, because
// later parts cover earlier ones: the body hides the middle of both axles.
void midget(cairo_t* cr, const CarLook& car) {
  const Livery& l = car.l;
  const int index = car.index;
  const double steer = car.steer;
  tyre(cr, -38, 40, 22, 38, 0);
  tyre(cr, 38, 40, 22, 38, 0);
  tyre(cr, -33, -44, 17, 30, steer);
  tyre(cr, 33, -44, 17, 30, steer);
  bar(cr, -30, -44, 30, -44, 3.5);
  bar(cr, -34, 40, 34, 40, 4);
  bar(cr, -36, -26, -36, 18, 3);  // nerf bars
  bar(cr, 36, -26, 36, 18, 3);
  // Tail tank, body and nose.
  cairo_new_path(cr);
  roundedRect(cr, -23, 18, 46, 50, 12);
  paint(cr, l.body, 23);
  cairo_new_path(cr);
  cairo_move_to(cr, -11, -68);
  cairo_line_to(cr, 11, -68);
  cairo_line_to(cr, 18, -30);
  cairo_line_to(cr, 21, 24);
  cairo_line_to(cr, -21, 24);
  cairo_line_to(cr, -18, -30);
  cairo_close_path(cr);
  paint(cr, l.body, 21);
  centreStripe(cr, -66, -34, 6, l);
  // Cockpit opening, driver and cage.
  cairo_new_path(cr);
  roundedRect(cr, -14, -14, 28, 30, 8);
  setColour(cr, hex(0x151515));
  cairo_fill(cr);
  helmet(cr, 0, 0, 9, l);
  bar(cr, -20, -18, 20, -18, 3, hex(0x2b2b2b));
  bar(cr, -20, -18, -20, 20, 3, hex(0x2b2b2b));
  bar(cr, 20, -18, 20, 20, 3, hex(0x2b2b2b));
  raceNumber(cr, car, 0, 45, index >= 10 ? 21 : 26);
}

void sprint(cairo_t* cr, const CarLook& car) {
  const Livery& l = car.l;
  const int index = car.index;
  const double steer = car.steer;
  tyre(cr, -44, 42, 27, 46, 0);
  tyre(cr, 45, 42, 30, 48, 0);  // the right rear is the bigger tyre
  tyre(cr, -37, -46, 19, 32, steer);
  tyre(cr, 37, -46, 19, 32, steer);
  bar(cr, -34, -46, 34, -46, 3.5);
  bar(cr, -40, 42, 40, 42, 4.5);
  bar(cr, -40, -28, -40, 20, 3);
  bar(cr, 40, -28, 40, 20, 3);
  // Nose, body, tail.
  cairo_new_path(cr);
  roundedRect(cr, -24, 20, 48, 52, 12);
  paint(cr, l.body, 24);
  cairo_new_path(cr);
  cairo_move_to(cr, -12, -74);
  cairo_line_to(cr, 12, -74);
  cairo_line_to(cr, 20, -32);
  cairo_line_to(cr, 23, 26);
  cairo_line_to(cr, -23, 26);
  cairo_line_to(cr, -20, -32);
  cairo_close_path(cr);
  paint(cr, l.body, 23);
  cairo_new_path(cr);
  roundedRect(cr, -14, -30, 28, 26, 8);
  setColour(cr, hex(0x151515));
  cairo_fill(cr);
  helmet(cr, 0, -18, 9, l);
  // Nose wing with its side plates.
  cairo_new_path(cr);
  roundedRect(cr, -32, -90, 64, 22, 3);
  paint(cr, l.accent, 32, 1.4);
  bar(cr, -32, -91, -32, -67, 2.5, l.body);
  bar(cr, 32, -91, 32, -67, 2.5, l.body);
  // The top wing over the driver: the car's billboard.
  const double wx = 56, wy0 = -46, wy1 = 66;
  cairo_new_path(cr);
  roundedRect(cr, -wx, wy0, 2 * wx, wy1 - wy0, 5);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, wy0, 0, wy1);
  const Rgb front = lighter(l.body, 0.3), back = darker(l.body, 0.2);
  cairo_pattern_add_color_stop_rgb(p, 0, front.r, front.g, front.b);
  cairo_pattern_add_color_stop_rgb(p, 0.25, l.body.r, l.body.g, l.body.b);
  cairo_pattern_add_color_stop_rgb(p, 1, back.r, back.g, back.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  ink(cr, 1.8);
  // Leading-edge highlight and the side boards.
  cairo_rectangle(cr, -wx + 4, wy0 + 3, 2 * wx - 8, 5);
  setColour(cr, {1, 1, 1}, 0.35);
  cairo_fill(cr);
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    // Each board is 8 wide and centred on the wing's edge, so the pair spans 120 across, within
    // the 124 that carSize gives.
    roundedRect(cr, side * wx - 4, wy0 - 4, 8, wy1 - wy0 + 8, 3);
    setColour(cr, l.accent);
    cairo_fill_preserve(cr);
    ink(cr, 1.4);
  }
  raceNumber(cr, car, 0, 14, index >= 10 ? 40 : 50);
}

void modified(cairo_t* cr, const CarLook& car) {
  const Livery& l = car.l;
  const int index = car.index;
  const double steer = car.steer;
  tyre(cr, -33, 52, 22, 38, 0);
  tyre(cr, 33, 52, 22, 38, 0);
  tyre(cr, -35, -58, 18, 34, steer);
  tyre(cr, 35, -58, 18, 34, steer);
  bar(cr, -32, -58, 32, -58, 3.5);
  // Nose piece between the open front wheels.
  cairo_new_path(cr);
  cairo_move_to(cr, -14, -92);
  cairo_line_to(cr, 14, -92);
  // The nose runs on to y = -40, under the body that starts at -44, so the overlap hides its rear
  // edge.
  cairo_line_to(cr, 22, -40);
  cairo_line_to(cr, -22, -40);
  cairo_close_path(cr);
  paint(cr, l.body, 22);
  centreStripe(cr, -90, -42, 6, l);
  // Slab-sided body.
  cairo_new_path(cr);
  cairo_move_to(cr, -30, -44);
  cairo_line_to(cr, 30, -44);
  cairo_line_to(cr, 36, -20);
  cairo_line_to(cr, 36, 88);
  cairo_line_to(cr, -36, 88);
  cairo_line_to(cr, -36, -20);
  cairo_close_path(cr);
  paint(cr, l.body, 36);
  // Accent flashes along both sides.
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, side * 35, 0);
    cairo_line_to(cr, side * 35, 70);
    cairo_line_to(cr, side * 29, 78);
    cairo_line_to(cr, side * 29, 8);
    cairo_close_path(cr);
    setColour(cr, l.accent);
    cairo_fill(cr);
  }
  // Windscreen, roof with the number, rear deck and spoiler.
  cairo_new_path(cr);
  cairo_move_to(cr, -22, -30);
  cairo_line_to(cr, 22, -30);
  cairo_line_to(cr, 26, -14);
  cairo_line_to(cr, -26, -14);
  cairo_close_path(cr);
  setColour(cr, kGlass);
  cairo_fill_preserve(cr);
  ink(cr, 1.2);
  cairo_new_path(cr);
  roundedRect(cr, -26, -14, 52, 48, 5);
  paint(cr, lighter(l.body, 0.08), 26, 1.3);
  raceNumber(cr, car, 0, 10, index >= 10 ? 26 : 32);
  cairo_new_path(cr);
  roundedRect(cr, -36, 84, 72, 9, 2);
  setColour(cr, l.accent);
  cairo_fill_preserve(cr);
  ink(cr, 1.3);
}

// The body is painted over the wheels, so only their outer edges show: a rear tyre reaches x = 45
// and the body side there about 39. No axles are drawn, since the body would cover them.
void lateModel(cairo_t* cr, const CarLook& car) {
  const Livery& l = car.l;
  const int index = car.index;
  const double steer = car.steer;
  tyre(cr, -35, 55, 20, 36, 0);
  tyre(cr, 35, 55, 20, 36, 0);
  tyre(cr, -34, -55, 19, 34, steer);
  tyre(cr, 34, -55, 19, 34, steer);
  // The wedge: narrow low nose, wide flat sides, square tail.
  cairo_new_path(cr);
  cairo_move_to(cr, -26, -94);
  cairo_curve_to(cr, -10, -97, 10, -97, 26, -94);
  cairo_line_to(cr, 37, -48);
  cairo_line_to(cr, 39, 92);
  cairo_line_to(cr, -39, 92);
  cairo_line_to(cr, -37, -48);
  cairo_close_path(cr);
  paint(cr, l.body, 39);
  // Hood scoop and side stripes.
  cairo_new_path(cr);
  roundedRect(cr, -7, -82, 14, 34, 4);
  setColour(cr, darker(l.body, 0.3));
  cairo_fill(cr);
  for (double side : {-1.0, 1.0}) {
    cairo_new_path(cr);
    cairo_move_to(cr, side * 30, -80);
    cairo_line_to(cr, side * 35, -80 + 30);
    cairo_line_to(cr, side * 37, 86);
    cairo_line_to(cr, side * 31, 86);
    cairo_close_path(cr);
    setColour(cr, l.accent);
    cairo_fill(cr);
  }
  // Greenhouse: windscreen, roof, rear window; then the deck spoiler.
  cairo_new_path(cr);
  cairo_move_to(cr, -22, -34);
  cairo_line_to(cr, 22, -34);
  cairo_line_to(cr, 28, -10);
  cairo_line_to(cr, -28, -10);
  cairo_close_path(cr);
  setColour(cr, kGlass);
  cairo_fill_preserve(cr);
  ink(cr, 1.2);
  cairo_new_path(cr);
  roundedRect(cr, -28, -10, 56, 42, 5);
  paint(cr, lighter(l.body, 0.08), 28, 1.3);
  raceNumber(cr, car, 0, 11, index >= 10 ? 26 : 32);
  cairo_new_path(cr);
  cairo_move_to(cr, -26, 32);
  cairo_line_to(cr, 26, 32);
  cairo_line_to(cr, 22, 50);
  cairo_line_to(cr, -22, 50);
  cairo_close_path(cr);
  setColour(cr, kGlass);
  cairo_fill_preserve(cr);
  ink(cr, 1.2);
  cairo_new_path(cr);
  cairo_rectangle(cr, -38, 84, 76, 8);
  setColour(cr, lighter(kGlass, 0.35), 0.9);
  cairo_fill_preserve(cr);
  ink(cr, 1.3);
}

// Dirt thrown out to the right and behind by the rear tyres in a slide: a dust cloud with
// clods of dirt flying out of it.
void roost(cairo_t* cr, int carClass, int carIndex, double amount) {
  if (amount <= 0) return;
  const CarSize size = carSize(carClass);
  // Seeded from class, car and amount alone, so the same input starts from the same seed: class 1,
  // car 3 and amount 0.5 give 103 * 7 + 5 = 726. Every draw advances the generator, so adding or
  // reordering one changes the rest of the cloud.
  Rng rng(static_cast<std::uint64_t>(carClass * 100 + carIndex) * 7 +
          static_cast<std::uint64_t>(amount * 10));
  const double rearY = size.length * 0.24, sideX = size.width * 0.45;
  const Rgb dust = hex(0xc9a37a);
  const int puffs = static_cast<int>(10 * amount) + 2;
  for (int i = 0; i < puffs; ++i) {
    const double d = rng.range(0, 40 * amount + 8);
    const double a = rng.range(70, 150) * kDeg;
    // Angles count clockwise from straight ahead, so sine goes right and minus cosine gives y: at
    // 150 degrees and distance 20, x grows by 8 and y by 17.3, toward the rear.
    const double x = sideX + std::sin(a) * d * 0.8, y = rearY - std::cos(a) * d;
    const double r = rng.range(8, 14) + 0.25 * d;
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, dust.r, dust.g, dust.b, 0.45 * amount + 0.1);
    cairo_pattern_add_color_stop_rgba(p, 1, dust.r, dust.g, dust.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  const int clods = static_cast<int>(70 * amount);
  for (int i = 0; i < clods; ++i) {
    const double a = rng.range(60, 150) * kDeg;  // clockwise from straight ahead: right and back
    const double d = rng.range(6, 22 + 50 * amount);
    const double x = sideX + std::sin(a) * d, y = rearY - std::cos(a) * d;
    // 72 is the greatest throw at amount 1, 22 + 50. A clod that far out has shrunk to 65 % of its
    // size and, below, faded from 0.95 to 0.45 opacity.
    const double r = rng.range(1.4, 3.8) * (1 - 0.35 * d / 72);
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    const Rgb c = mix(colours::kDirtDark, hex(0xa87a4e), rng.unit());
    setColour(cr, c, 0.95 - 0.5 * d / 72);
    cairo_fill(cr);
  }
}

}  // namespace

Livery liveryFor(int carIndex) {
  // % keeps the sign of a negative operand, so 12 is added before the second %. Car 13 wraps to
  // entry 0, the same as car 1, and index 0 gives -1, then 11, the last entry.
  const int i = ((carIndex - 1) % 12 + 12) % 12;
  return kLiveries[static_cast<std::size_t>(i)];
}

// Length, then width, in the units the cars are drawn in. Any class other than 1 to 3 gets the
// sprint car's size, matching the default in drawTopDownCar; the two switches have to agree, since
// shadow and dirt are placed from these numbers.
CarSize carSize(int carClass) {
  switch (carClass) {
    case 1:
      return {140, 100};
    case 2:
      return {188, 88};
    case 3:
      return {192, 82};
    default:
      return {180, 124};
  }
}

// The car is drawn around the current origin, so the caller moves that to the car's centre first.
// One save and restore encloses everything, so the yaw and the line settings left by the parts
// don't leak out. Dirt and shadow come before the car so that it lies on top of them.
void drawTopDownCar(cairo_t* cr, int carClass, int carIndex, const CarPose& pose) {
  const Livery l = liveryFor(carIndex);
  const CarSize size = carSize(carClass);
  const CarLook car{carIndex, l, pose.steer, pose.numberTurn};
  cairo_save(cr);
  cairo_rotate(cr, pose.yaw * kDeg);
  roost(cr, carClass, carIndex, pose.dirt);
  // Shadow on the ground, offset as if lit from the upper left.
  cairo_save(cr);
  // The offset comes after the yaw rotation, so the shadow shifts in the car's own frame and turns
  // with it.
  cairo_translate(cr, 4, 5);
  softShadow(cr, -size.width * 0.42, -size.length * 0.46, size.width * 0.84, size.length * 0.92, 14, 5, 0.35);
  cairo_restore(cr);
  switch (carClass) {
    case 1:
      midget(cr, car);
      break;
    case 2:
      modified(cr, car);
      break;
    case 3:
      lateModel(cr, car);
      break;
    default:
      sprint(cr, car);
      break;
  }
  cairo_restore(cr);
}

}  // namespace dh::assets
