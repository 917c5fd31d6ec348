/*
 * Builds three kinds of cairo image surface: a whole track, a matching grass tile and a resized
 * copy of a surface. The track is layered on one context, with later layers covering earlier ones:
 * grass, dirt between the two rings, outer wall, infield, island barrier, start line. Drawing is
 * in world units, and one initial cairo_scale turns them into pixels. Shapes come from the track
 * geometry and colours from kStyles, while the lanes on the dirt are found by casting rays from
 * the world centre. Speckle and trailer colours come from a seeded hash rather than a random
 * generator, so repeated runs agree.
 */
#include "track_painter.hpp"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "race/data/track_data.hpp"
#include "track_styles.hpp"

namespace dh::trackart {
namespace {

using trackdata::Vec2;
constexpr double kW = trackdata::kWorldWidth, kH = trackdata::kWorldHeight;
constexpr double kCx = kW / 2, kCy = kH / 2;
// The tile must stay a multiple of both the 100-unit band cycle and the 250-unit grain cycle (500
// is 5 and 2 of them), or seams would show where tiles meet.
constexpr int kGrassTile = 500;

// A small integer hash: the same noise on every run, so the art never changes by itself.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so overflow here is intended and gives the same bits
  // on all platforms.
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps the low 16 bits of the hash, giving 65536 steps from 0 to 1 with both ends possible.
double noise(int x, int y, std::uint32_t seed) {
  return (hash(x, y, seed) & 0xFFFF) / 65535.0;
}

// `shade` multiplies the colour without touching alpha: below 1 darkens, above 1 lightens, and
// cairo clamps a channel that passes 1.
void setRgb(cairo_t* cr, const Rgb& c, double alpha = 1, double shade = 1) {
  cairo_set_source_rgba(cr, c.r * shade, c.g * shade, c.b * shade, alpha);
}

// Adds the ring as a closed subpath without clearing the current path, so a caller can put two
// shapes in one path and combine them with the even-odd rule. The ring must hold at least one
// point.
void ringPath(cairo_t* cr, std::span<const Vec2> ring) {
  cairo_move_to(cr, ring[0].x, ring[0].y);
  for (std::size_t i = 1; i < ring.size(); ++i) cairo_line_to(cr, ring[i].x, ring[i].y);
  cairo_close_path(cr);
}

// Distance from the world centre to the farthest crossing of the ring in direction (dx, dy), which
// must have length 1 for the result to be in world units. Returns 0 when no edge is hit.
double rayExit(std::span<const Vec2> ring, double dx, double dy) {
  double best = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vec2& a = ring[(i + ring.size() - 1) % ring.size()];
    const Vec2& b = ring[i];
    const double ex = b.x - a.x, ey = b.y - a.y;
    // Solves centre + t * d = a + u * e with cross products. For d = (0, -1) and an edge running
    // from 100 left to 100 right of the centre, 200 above it, den is 200, t is 200 and u is 0.5: a
    // hit halfway along the edge.
    const double den = dx * ey - dy * ex;
    // A ray parallel to the edge has no single crossing, and dividing by den would blow up.
    if (std::abs(den) < 1e-12) continue;
    const double t = ((a.x - kCx) * ey - (a.y - kCy) * ex) / den;
    const double u = ((a.x - kCx) * dy - (a.y - kCy) * dx) / den;
    // t > 0 drops crossings behind the centre, and u within 0 to 1 keeps those on the edge itself.
    // The largest t wins if the ring folds back across the ray.
    if (t > 0 && u >= 0 && u <= 1) best = std::max(best, t);
  }
  return best;
}

// A closed line between the island (0) and the outer wall (1), sampled every degree.
std::vector<Vec2> laneRing(const trackdata::TrackGeometry& g, double lane) {
  std::vector<Vec2> out;
  // 720 steps of half a degree make the full turn; the marks in dirtSurface count in these steps.
  for (int i = 0; i < 720; ++i) {
    const double a = i * std::numbers::pi / 360;
    const double dx = std::cos(a), dy = std::sin(a);
    const double in = rayExit(g.island, dx, dy), o = rayExit(g.outer, dx, dy);
    // Interpolates along the ray: with the island at 200, the wall at 400 and lane 0.4, the point
    // lies 280 from the centre.
    const double r = in + (o - in) * lane;
    out.push_back({kCx + dx * r, kCy + dy * r});
  }
  return out;
}

// A tileable grain: specks of light and dark, `density` of the pixels, as a pattern repeating
// every 250 units; drawn at `scale` pixels to a unit, so the specks stay one pixel wide.
cairo_pattern_t* grainPattern(std::uint32_t seed, double density, double strength, int scale) {
  const int size = 250 * scale;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  auto* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < size; ++y) {
    // The stride is in bytes and may exceed size * 4, so the row address is worked out before the
    // cast to pixels.
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < size; ++x) {
      const double n = noise(x, y, seed);
      std::uint32_t px = 0;
      if (n < density) {
        // Other seeds for tone and strength keep them independent of n, which is already known to
        // be below `density` here.
        const bool light = noise(x, y, seed + 7) > 0.5;
        // With strength 0.18 the alpha runs from 18 to 45 out of 255, so even the strongest speck
        // stays faint.
        const auto a = static_cast<std::uint32_t>(255 * strength * (0.4 + 0.6 * noise(x, y, seed + 3)));
        const std::uint32_t v = light ? a : 0;  // premultiplied: white specks carry their alpha
        px = (a << 24) | (v << 16) | (v << 8) | v;
      }
      row[x] = px;
    }
  }
  // Cairo has to be told that the pixels were written directly, or it may use stale cached
  // contents.
  cairo_surface_mark_dirty(s);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  cairo_matrix_t m;
  // A pattern matrix maps user space to pattern space, so scaling up by `scale` here cancels the
  // context's own scale and gives one grain pixel per output pixel.
  cairo_matrix_init_scale(&m, scale, scale);
  cairo_pattern_set_matrix(p, &m);
  // The pattern holds its own reference to the surface, so only the local one is dropped. The
  // caller must destroy the pattern.
  cairo_surface_destroy(s);
  return p;
}

// Mown grass: broad light and dark bands with grain, repeating every 500 units.
void paintGrassArea(cairo_t* cr, const TrackStyle& st, double x0, double y0, double w, double h,
                    double originX, double originY, int scale) {
  setRgb(cr, st.grass);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_fill(cr);
  for (double band = std::floor((x0 - originX) / 50) * 50 + originX; band < x0 + w; band += 100) {
    setRgb(cr, st.grass, 0.5, 1.12);
    cairo_rectangle(cr, band, y0, 50, h);
    cairo_fill(cr);
  }
  cairo_pattern_t* grain = grainPattern(11, 0.22, 0.18, scale);
  cairo_matrix_t m;
  cairo_pattern_get_matrix(grain, &m);
  // The translation applies before the scale, so it is in world units and puts the grain's first
  // pixel at (originX, originY).
  cairo_matrix_translate(&m, -originX, -originY);
  cairo_pattern_set_matrix(grain, &m);
  cairo_set_source(cr, grain);
  cairo_rectangle(cr, x0, y0, w, h);
  cairo_fill(cr);
  cairo_pattern_destroy(grain);
}

void dirtSurface(cairo_t* cr, const trackdata::TrackGeometry& g, const TrackStyle& st, int track, int scale) {
  cairo_save(cr);
  ringPath(cr, g.outer);
  ringPath(cr, g.island);
  // With both rings in one path, even-odd keeps the area between them whichever way each ring is
  // wound. The clip holds for the whole function, so the wide strokes and full paints below cannot
  // spill onto the grass.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  setRgb(cr, st.dirt);
  cairo_paint(cr);
  // cushion: loose, lighter dirt thrown against the wall
  for (int i = 0; i < 4; ++i) {
    setRgb(cr, st.cushion, 0.22);
    // Strokes are centred on the wall edge and the clip removes the outer half, leaving bands 12,
    // 20, 28 and 36 units deep. They overlap at the wall, where four coats of 0.22 cover about
    // 63%, and thin out inwards.
    cairo_set_line_width(cr, 24 + 16 * i);
    ringPath(cr, g.outer);
    cairo_stroke(cr);
  }
  // the groove: packed dark dirt where the cars run, softest at its edges
  const std::vector<Vec2> groove = laneRing(g, st.groove_lane);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The widths are nested, so the alphas build up from 18% at the rim to about 65% along the
  // middle 26 units.
  for (const auto& [width, alpha] : {std::pair{110.0, 0.18}, {80.0, 0.22}, {50.0, 0.28}, {26.0, 0.25}}) {
    setRgb(cr, st.groove, alpha);
    cairo_set_line_width(cr, width);
    ringPath(cr, groove);
    cairo_stroke(cr);
  }
  // tyre streaks along the groove
  for (int k = -3; k <= 3; ++k) {
    // Seven lines spread 0.105 of the track's width to either side of the groove, closer together
    // where the track narrows.
    const std::vector<Vec2> streak = laneRing(g, st.groove_lane + k * 0.035);
    setRgb(cr, st.groove, 0.12, 0.8);
    cairo_set_line_width(cr, 2.5);
    ringPath(cr, streak);
    cairo_stroke(cr);
  }
  if (st.bankingMarks) {
    // grader marks across the banked ends: short light arcs in the outer half of each end
    setRgb(cr, st.cushion, 0.35, 1.1);
    cairo_set_line_width(cr, 3);
    for (double lane : {0.62, 0.72, 0.82}) {
      const std::vector<Vec2> arc = laneRing(g, lane);
      // Steps of 6 samples with a dash 3 samples long give 1.5 degrees of mark, then 1.5 degrees
      // of gap.
      for (std::size_t i = 0; i < arc.size(); i += 6) {
        const Vec2& p = arc[i];
        if (std::abs(p.x - kCx) < 420) continue;  // the straights stay plain
        const Vec2& q = arc[(i + 3) % arc.size()];
        cairo_move_to(cr, p.x, p.y);
        cairo_line_to(cr, q.x, q.y);
      }
    }
    // One stroke for all the dashes, so any that touch do not add up their alpha.
    cairo_stroke(cr);
  }
  // grain over everything of the dirt
  cairo_pattern_t* grain = grainPattern(100 + static_cast<std::uint32_t>(track), 0.35, 0.16, scale);
  cairo_set_source(cr, grain);
  cairo_paint(cr);
  cairo_pattern_destroy(grain);
  cairo_restore(cr);
}

void outerWall(cairo_t* cr, const trackdata::TrackGeometry& g, const TrackStyle& st) {
  // everything of the wall lies outside the solid edge, so a car touches the painted wall
  cairo_save(cr);
  cairo_rectangle(cr, -50, -50, kW + 100, kH + 100);
  ringPath(cr, g.outer);
  // The rectangle with the ring cut out of it leaves only the outside of the track. The inner half
  // of the strokes below is clipped away: 30, 20 and 6 wide show as 15, 10 and 3 units.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // shadow, concrete, painted top
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_set_line_width(cr, 30);
  ringPath(cr, g.outer);
  cairo_stroke(cr);
  setRgb(cr, st.wall);
  cairo_set_line_width(cr, 20);
  ringPath(cr, g.outer);
  cairo_stroke(cr);
  setRgb(cr, st.wallStripe);
  cairo_set_line_width(cr, 6);
  ringPath(cr, g.outer);
  cairo_stroke(cr);
  // catch fence: a thin mesh line on posts just behind the wall
  const double f = 1.0;
  std::vector<Vec2> fence;
  for (const Vec2& p : g.outer) {
    const double dx = p.x - kCx, dy = p.y - kCy, len = std::hypot(dx, dy);
    // Pushes each corner 20 units away from the world centre, past the 15 units of visible shadow.
    // No ring point may lie on the centre itself, since len would be 0.
    fence.push_back({p.x + dx / len * 20 * f, p.y + dy / len * 20 * f});
  }
  cairo_set_source_rgba(cr, 0.15, 0.15, 0.15, 0.8);
  cairo_set_line_width(cr, 2);
  ringPath(cr, fence);
  cairo_stroke(cr);
  // posts at every corner of the ring and every 60 units along its straights
  constexpr double kPostSpacing = 60;
  for (std::size_t i = 0; i < fence.size(); ++i) {
    const Vec2& a = fence[i];
    const Vec2& b = fence[(i + 1) % fence.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // Rounds to whole gaps so the posts are evenly spaced: an edge of 200 gets 3 gaps of about 67.
    // At least one gap keeps a post on the corner of a short edge.
    const int gaps = std::max(1, static_cast<int>(std::round(len / kPostSpacing)));
    // Stops before t reaches 1, because the end corner is the first post of the next edge.
    for (int k = 0; k < gaps; ++k) {
      const double t = static_cast<double>(k) / gaps;
      cairo_arc(cr, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 3, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
}

// The mirror of outerWall: the clip keeps the inside of the island, so the 16 and 4 wide strokes
// show as 8 and 2 units, and the dirt keeps its full width. It runs after infieldArt to cover the
// ragged rim of the art.
void islandEdge(cairo_t* cr, const trackdata::TrackGeometry& g, const TrackStyle& st) {
  cairo_save(cr);
  ringPath(cr, g.island);
  cairo_clip(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // concrete barrier with a line of old tyres inside it
  setRgb(cr, st.wall, 1, 0.95);
  cairo_set_line_width(cr, 16);
  ringPath(cr, g.island);
  cairo_stroke(cr);
  setRgb(cr, st.wallStripe);
  cairo_set_line_width(cr, 4);
  ringPath(cr, g.island);
  cairo_stroke(cr);
  std::vector<Vec2> tyres;
  for (std::size_t i = 0; i < g.island.size(); ++i) {
    const Vec2& a = g.island[i];
    const Vec2& b = g.island[(i + 1) % g.island.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // Spacing restarts at each corner, so the last gap of an edge may be shorter than 16. An edge
    // of zero length adds nothing and never reaches the division.
    for (double t = 0; t < len; t += 16)
      tyres.push_back({a.x + (b.x - a.x) * t / len, a.y + (b.y - a.y) * t / len});
  }
  for (const Vec2& p : tyres) {
    const double dx = kCx - p.x, dy = kCy - p.y, len = std::hypot(dx, dy);
    // Moved 17 units towards the world centre; with a radius of 6.5 the tyres clear the 8 visible
    // units of barrier where the edge faces the centre.
    const double x = p.x + dx / len * 17, y = p.y + dy / len * 17;
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
    cairo_arc(cr, x, y, 6.5, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
    cairo_arc(cr, x, y, 2.5, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void infieldArt(cairo_t* cr, const trackdata::TrackGeometry& g, const TrackStyle& st, int track) {
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (const Vec2& p : g.island) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y),
    maxY = std::max(maxY, p.y);
  }
  // The middle of the island's bounding box, not the world centre, so the art follows an island
  // that sits off centre.
  const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
  cairo_save(cr);
  ringPath(cr, g.island);
  cairo_clip(cr);
  switch (st.infield) {
    case Infield::Pits: {
      // a paved pit lane with the teams' trailers parked along it
      cairo_set_source_rgb(cr, 0.42, 0.42, 0.42);
      cairo_rectangle(cr, minX + 150, cy - 95, maxX - minX - 300, 70);
      cairo_fill(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
      cairo_set_line_width(cr, 2);
      const double dashes[] = {14, 10};
      cairo_set_dash(cr, dashes, 2, 0);
      cairo_move_to(cr, minX + 160, cy - 60);
      cairo_line_to(cr, maxX - 160, cy - 60);
      cairo_stroke(cr);
      // Back to solid lines, as a dash setting lasts until it is changed or the context restored.
      cairo_set_dash(cr, nullptr, 0, 0);
      for (int i = 0; i < 8; ++i) {
        // Eight trailers over seven equal gaps, the first centred at minX + 190 and the last at
        // maxX - 190.
        const double x = minX + 190 + i * (maxX - minX - 380) / 7;
        // Hashing the trailer and track numbers gives each track its own fixed set of colours.
        const double hue = noise(i, track, 5);
        cairo_set_source_rgb(cr, 0.3 + 0.6 * hue, 0.3 + 0.5 * (1 - hue), 0.35 + 0.4 * noise(i, track, 6));
        cairo_rectangle(cr, x - 18, cy + 5, 36, 90);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_rectangle(cr, x - 18, cy + 5, 36, 14);
        cairo_fill(cr);
      }
      break;
    }
    case Infield::Pond: {
      const double rx = (maxX - minX) * 0.28, ry = (maxY - minY) * 0.26;
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      cairo_arc(cr, 0, 0, 1.08, 0, 2 * std::numbers::pi);
      // Restoring the matrix does not discard the path: the unit circle stays an ellipse, while
      // the fill and the gradient below work in plain world units.
      cairo_restore(cr);
      cairo_set_source_rgb(cr, 0.62, 0.56, 0.40);
      cairo_fill(cr);
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, rx, ry);
      // The shore was drawn with radius 1.08, so an 8% rim of it stays visible around the water.
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr);
      // The inner circle sits up and to the left of the middle, which places the lighter blue
      // there.
      cairo_pattern_t* water = cairo_pattern_create_radial(cx - rx * 0.3, cy - ry * 0.3, 10, cx, cy, rx);
      cairo_pattern_add_color_stop_rgb(water, 0, 0.35, 0.60, 0.80);
      cairo_pattern_add_color_stop_rgb(water, 1, 0.12, 0.32, 0.55);
      cairo_set_source(cr, water);
      cairo_fill(cr);
      cairo_pattern_destroy(water);
      break;
    }
    case Infield::Logo: {
      const double r = std::min(maxX - minX, maxY - minY) * 0.3;
      setRgb(cr, st.wallStripe, 0.85);
      cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0.96, 0.96, 0.94);
      cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * std::numbers::pi);
      cairo_fill(cr);
      setRgb(cr, st.dirt, 1, 0.9);
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
      cairo_set_font_size(cr, r * 1.1);
      cairo_text_extents_t ext;
      const std::string label = std::to_string(track);
      cairo_text_extents(cr, label.c_str(), &ext);
      // cairo_show_text starts at the left end of the baseline. Half the advance centres the
      // number across, and half its height below cy centres it vertically, as digits stand on the
      // baseline.
      cairo_move_to(cr, cx - ext.x_advance / 2, cy + ext.height / 2);
      cairo_show_text(cr, label.c_str());
      break;
    }
    case Infield::Grass: {
      // a mown chequer of the infield grass
      for (double x = minX; x < maxX; x += 60) {
        for (double y = minY; y < maxY; y += 60) {
          // Cells whose column and row add up to an odd number are lightened. Cells that overhang
          // the island are cut by the clip.
          if ((static_cast<int>((x - minX) / 60) + static_cast<int>((y - minY) / 60)) % 2) {
            setRgb(cr, st.grass, 0.35, 1.18);
            cairo_rectangle(cr, x, y, 60, 60);
            cairo_fill(cr);
          }
        }
      }
      break;
    }
  }
  cairo_restore(cr);
}

void startFinish(cairo_t* cr, const trackdata::TrackGeometry& g, int track) {
  // chequered band across the top straight, from the wall to the island
  const double x = trackdata::startFinishRect(track).x;
  // rayExit straight up from the centre gives the wall's and the island's distance; taking them
  // from kCy turns them into y positions.
  const double top = kCy - rayExit(g.outer, 0, -1), bottom = kCy - rayExit(g.island, 0, -1);
  const double sq = 8;
  for (int row = 0; row * sq < bottom - top; ++row) {
    for (int col = 0; col < 2; ++col) {
      const bool dark = (row + col) % 2;
      cairo_set_source_rgba(cr, dark ? 0.05 : 0.97, dark ? 0.05 : 0.97, dark ? 0.05 : 0.97, 0.9);
      // The last row is trimmed to end at the island: a gap of 100 takes 12 full rows and one of
      // 4. The two columns cover 8 units either side of x.
      cairo_rectangle(cr, x - sq + col * sq, top + row * sq, sq, std::min(sq, bottom - top - row * sq));
      cairo_fill(cr);
    }
  }
  // grid boxes: faint white marks where the cars line up
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, 2);
  for (const trackdata::GridSlot& s : trackdata::gridSlots(track)) {
    cairo_move_to(cr, s.x - 24, s.y - 14);
    cairo_line_to(cr, s.x - 24, s.y + 14);
  }
  cairo_stroke(cr);
}

}  // namespace

// `track` must be 1 to 10, as it indexes the style table directly. The caller owns the returned
// surface.
cairo_surface_t* paintGrass(int track, int scale) {
  const TrackStyle& st = kStyles[track - 1];
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kGrassTile * scale, kGrassTile * scale);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  paintGrassArea(cr, st, 0, 0, kGrassTile, kGrassTile, 0, 0, scale);
  // Ends drawing and drops the context's reference; the surface lives on through the one returned.
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* paintWorld(int track, int scale) {
  const TrackStyle& st = kStyles[track - 1];
  const trackdata::TrackGeometry& g = trackdata::geometry(track);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kW) * scale,
                                                  static_cast<int>(kH) * scale);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  // grass tiles around the world start 2 units in from a multiple of 500: line the bands up
  paintGrassArea(cr, st, 0, 0, kW, kH, 2, 2, scale);
  // From here the order matters: the dirt must be finished before the start line goes over its
  // grain, and infieldArt must come before islandEdge.
  dirtSurface(cr, g, st, track, scale);
  outerWall(cr, g, st);
  infieldArt(cr, g, st, track);
  islandEdge(cr, g, st);
  startFinish(cr, g, track);
  cairo_destroy(cr);
  return s;
}

cairo_surface_t* scaled(cairo_surface_t* source, int w, int h) {
  // halve first: a single large step would skip pixels and alias the thin walls
  cairo_surface_t* current = cairo_surface_reference(source);
  int cw = cairo_image_surface_get_width(source), ch = cairo_image_surface_get_height(source);
  // Halves until the width is under four times the target, so 4000 down to 300 goes 2000, 1000,
  // and then one last step of 0.3. Only the width decides. w must be positive, since the loop ends
  // only once cw / 2 drops below 2 * w.
  while (cw / 2 >= w * 2) {
    cairo_surface_t* half = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw / 2, ch / 2);
    cairo_t* cr = cairo_create(half);
    cairo_scale(cr, 0.5, 0.5);
    cairo_set_source_surface(cr, current, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // `current` always owns one reference. On the first pass this releases the one taken above, so
    // the caller's `source` stays valid; later it frees the previous half.
    cairo_surface_destroy(current);
    current = half;
    cw /= 2;
    ch /= 2;
  }
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  // The axes scale separately, so the result fills w x h exactly, even if that changes the
  // proportions.
  cairo_scale(cr, static_cast<double>(w) / cw, static_cast<double>(h) / ch);
  cairo_set_source_surface(cr, current, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(current);
  return out;
}

}  // namespace dh::trackart
