#include "platform/render/sdl_canvas.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "log/log.hpp"
#include "platform/render/software_blits.hpp"
#include "platform/render/software_triangles.hpp"

namespace dh {

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, std::filesystem::path assetDir, TtfFonts& fonts)
    : renderer_(renderer), assetDir_(std::move(assetDir)), fonts_(fonts) {}

SdlCanvas::~SdlCanvas() {
  stretched_.reset();
  setPictureDensity(1);
  for (auto& [k, v] : texts_)
    if (v.texture) SDL_DestroyTexture(v.texture);
}

void SdlCanvas::keepStretchedCopies(bool keep) {
  if (!keep) stretched_.reset();
  if (keep && !stretched_) stretched_ = std::make_unique<StretchedCopies>(renderer_);
}

void SdlCanvas::setPictureDensity(int density) {
  if (stretched_) stretched_->clear();
  for (auto& [k, v] : images_)
    if (v.texture) SDL_DestroyTexture(v.texture);
  images_.clear();
  density_ = density;
}

namespace {

// Whether a loaded picture has no pixel that lets what lies below show through: such a
// picture drawn at full opacity can be copied instead of blended, with the same result.
bool fullyOpaque(SDL_Surface* s) {
  if (!s->format->Amask) return true;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  bool opaque = true;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h && opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[4 * x + 3] != 255) {
        opaque = false;
        break;
      }
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return opaque;
}

// The parts of `whole` that none of `covers` covers, as rectangles: band by band between the
// rectangles' top and bottom edges, the gaps between the covers that span the band.
std::vector<SDL_Rect> uncovered(const SDL_Rect& whole, const std::vector<SDL_Rect>& covers) {
  std::vector<int> edges{whole.y, whole.y + whole.h};
  for (const SDL_Rect& c : covers) edges.insert(edges.end(), {c.y, c.y + c.h});
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  std::vector<SDL_Rect> gaps;
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const int top = edges[i], bottom = edges[i + 1];
    if (top < whole.y || bottom > whole.y + whole.h) continue;
    std::vector<std::pair<int, int>> spans;
    for (const SDL_Rect& c : covers)
      if (c.y <= top && c.y + c.h >= bottom) spans.emplace_back(c.x, c.x + c.w);
    std::sort(spans.begin(), spans.end());
    int x = whole.x;
    for (const auto& [from, to] : spans) {
      if (from > x) gaps.push_back({x, top, from - x, bottom - top});
      x = std::max(x, to);
    }
    if (x < whole.x + whole.w) gaps.push_back({x, top, whole.x + whole.w - x, bottom - top});
  }
  return gaps;
}

// What is drawn at no more than 0.01 opacity (all its groups' opacities multiplied) is meant
// to look hidden while it still takes touches: the touch areas of the first race controls, the
// cameras of the pause panel that are not chosen. Filling the screen's width with them would be
// most of a software renderer's frame for a veil of 1 %.
bool looksHidden(float alpha) {
  return alpha <= 0.0101f;
}

}  // namespace

void SdlCanvas::beginFrame() {
  if (stretched_) stretched_->nextFrame();
  if (SDL_GetRendererOutputSize(renderer_, &targetW_, &targetH_) != 0) targetW_ = targetH_ = 0;
}

void SdlCanvas::clearFrame() {
  settleClear();
  if (!intoWindow_ || plain_ || SDL_GetRenderTarget(renderer_) || targetW_ <= 0 || targetH_ <= 0) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    return;
  }
  clearPending_ = true;
  covered_.clear();
}

void SdlCanvas::settleClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRenderDrawBlendMode(renderer_, &mode);
  SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
  // Filled without blending, opaque black is the clearing's own pixel.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  for (const SDL_Rect& gap : uncovered({0, 0, targetW_, targetH_}, covered_))
    SDL_RenderFillRect(renderer_, &gap);
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_SetRenderDrawColor(renderer_, r, g, b, a);
}

bool SdlCanvas::outsideTarget(const Point* p, int n) const {
  if (plain_ || targetW_ <= 0 || targetH_ <= 0) return false;
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
  }
  return x1 < 0 || y1 < 0 || x0 > static_cast<float>(targetW_) || y0 > static_cast<float>(targetH_);
}

namespace {

// The texture's own pixels (the picture in the texture's format), for drawing it turned here.
std::shared_ptr<TexelBlocks> keptPixels(SDL_Surface* picture, SDL_Texture* texture) {
  Uint32 format = 0;
  if (!texture || SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
  SDL_Surface* same = SDL_ConvertSurfaceFormat(picture, format, 0);
  if (!same) return nullptr;
  std::shared_ptr<TexelBlocks> kept;
  if (same->format->BytesPerPixel == 4 && SDL_LockSurface(same) == 0) {
    kept = std::make_shared<TexelBlocks>(same);
    SDL_UnlockSurface(same);
  }
  SDL_FreeSurface(same);
  return kept;
}

}  // namespace

SdlCanvas::Loaded& SdlCanvas::image(const std::string& file) {
  auto it = images_.find(file);
  if (it != images_.end()) return it->second;
  Loaded l;
  std::string path = (assetDir_ / file).string();
  std::error_code ec;
  if (density_ > 1) {
    const std::filesystem::path sharp = assetDir_ / (std::to_string(density_) + "x") / file;
    if (std::filesystem::is_regular_file(sharp, ec)) {
      path = sharp.string();
      l.density = static_cast<float>(density_);
    }
  }
  if (SDL_Surface* s = IMG_Load(path.c_str())) {
    l.texture = SDL_CreateTextureFromSurface(renderer_, s);
    l.w = s->w, l.h = s->h;
    l.opaque = fullyOpaque(s);
    if (intoWindow_ && !l.opaque) l.pixels = keptPixels(s, l.texture);
    SDL_FreeSurface(s);
    if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
  }
  // A file that is missing was reported when it was first asked for; here only one that is
  // there but cannot be read.
  if (!l.texture && std::filesystem::exists(path, ec))
    log::error("display", "cannot read image file \"", file, "\": ", IMG_GetError());
  return images_.emplace(file, l).first->second;
}

void SdlCanvas::quad(Loaded* tex, float u0, float v0, float u1, float v1, float x0, float y0, float x1,
                     float y1, const Affine& t, Color c) {
  const SDL_Color col{static_cast<Uint8>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255)),
                      static_cast<Uint8>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255)),
                      static_cast<Uint8>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255)),
                      static_cast<Uint8>(std::lround(std::clamp(c.a, 0.f, 1.f) * 255))};
  if (looksHidden(c.a)) return;
  const Point p[4] = {t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x1, y1}), t.apply({x0, y1})};
  if (outsideTarget(p, 4)) return;
  if (tex) {
    // Copying an opaque picture at full opacity gives the pixels blending would, for less.
    const bool blend = plain_ || !tex->opaque || col.a != 255;
    if (blend != tex->blending) {
      SDL_SetTextureBlendMode(tex->texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      tex->blending = blend;
    }
  }
  if (uprightCopy(tex, u0, v0, u1, v1, p, col)) return;
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  settleClear();
  if (tex && turnedCopy(tex, uv, p, col)) return;
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{p[i].x, p[i].y}, col, {uv[i][0], uv[i][1]}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, tex ? tex->texture : nullptr, v, 4, idx, 6);
}

// A quad that stands upright on the target (no turn, no mirror) over whole texels of its
// picture goes through the renderer's rectangle copy: software renderers copy and stretch
// rectangles by rows, several times faster than they fill two triangles pixel by pixel.
bool SdlCanvas::uprightCopy(Loaded* tex, float u0, float v0, float u1, float v1, const Point* p,
                            const SDL_Color& col) {
  if (p[0].y != p[1].y || p[1].x != p[2].x || p[2].y != p[3].y || p[3].x != p[0].x) return false;
  if (p[1].x <= p[0].x || p[3].y <= p[0].y) return false;
  const SDL_FRect to{p[0].x, p[0].y, p[1].x - p[0].x, p[3].y - p[0].y};
  if (!tex) {
    settleClear();
    if (fillIntoWindow(to, col)) return true;
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_RenderFillRectF(renderer_, &to);
    return true;
  }
  const float x0 = u0 * static_cast<float>(tex->w), y0 = v0 * static_cast<float>(tex->h);
  const float x1 = u1 * static_cast<float>(tex->w), y1 = v1 * static_cast<float>(tex->h);
  const SDL_Rect from{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                      static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
  constexpr float kTexel = 1e-3f;
  if (std::abs(x0 - static_cast<float>(from.x)) > kTexel ||
      std::abs(y0 - static_cast<float>(from.y)) > kTexel ||
      std::abs(x1 - static_cast<float>(from.x + from.w)) > kTexel ||
      std::abs(y1 - static_cast<float>(from.y + from.h)) > kTexel || from.w <= 0 || from.h <= 0)
    return false;
  SDL_Texture* texture = tex->texture;
  const SDL_Rect* part = &from;
  SDL_FRect place = to;
  const bool untinted = col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
  int w = 0, h = 0;
  const KeptSize kept = stretched_ ? keptSize(*tex, from, to, w, h) : KeptSize::None;
  if (kept != KeptSize::None) {
    SDL_Texture* ready = stretched_->copy(tex->texture, from, w, h, tex->opaque);
    // a copy at the renderer's own size is asked for either way, so that drawing by the renderer
    // and by the game by turns (the tests, the benchmark) keep it as the game alone does
    if (kept == KeptSize::Shrunk && (!intoWindow_ || plain_ || !untinted)) ready = nullptr;
    if (ready) {
      SDL_SetTextureBlendMode(ready, tex->blending ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      texture = ready, part = nullptr;
      place.w = static_cast<float>(w), place.h = static_cast<float>(h);
    }
  }
  // A copy without blending at its own size (the renderer truncates the place to whole pixels)
  // sets every pixel it covers whatever lay below: the clearing may leave those out.
  const SDL_Rect covers{static_cast<int>(place.x), static_cast<int>(place.y), static_cast<int>(place.w),
                        static_cast<int>(place.h)};
  if (clearPending_ && !tex->blending && (!part || (part->w == covers.w && part->h == covers.h))) {
    SDL_Rect onTarget;
    const SDL_Rect target{0, 0, targetW_, targetH_};
    if (SDL_IntersectRect(&covers, &target, &onTarget)) covered_.push_back(onTarget);
  } else {
    settleClear();
  }
  if (texture != tex->texture && untinted && copyIntoWindow(texture, place, tex->blending)) return true;
  SDL_SetTextureColorMod(texture, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(texture, col.a);
  SDL_RenderCopyF(renderer_, texture, part, &place);
  if (texture != tex->texture) {
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return true;
  }
  // the copy took the tint with it; triangles of the same picture take theirs from vertices
  SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex->texture, 255);
  return true;
}

// Whether to draw a picture from a copy kept stretched at w x h: one drawn at a size that is
// not its own, rounded up to whole pixels (neighbouring tiles overlap by a pixel at most, and
// never leave a gap); or one that only rounds up to its own size, which the renderer shrinks to
// the whole pixels it truncates the size to, every time: that copy is used drawing into the window,
// where it is drawn untinted and shrunk both ways (the texts). Tinted, or shrunk one way only (a
// dot of the small map), the renderer's own shrinking comes out a step different here and there.
SdlCanvas::KeptSize SdlCanvas::keptSize(const Loaded& tex, const SDL_Rect& from, const SDL_FRect& to, int& w,
                                        int& h) const {
  w = static_cast<int>(std::ceil(to.w - 0.01f)), h = static_cast<int>(std::ceil(to.h - 0.01f));
  if (w != from.w || h != from.h) return KeptSize::Stretched;
  if (tex.opaque) return KeptSize::None;
  w = static_cast<int>(to.w), h = static_cast<int>(to.h);
  return w > 0 && h > 0 && w < from.w && h < from.h ? KeptSize::Shrunk : KeptSize::None;
}

// The window's pixels to draw into ourselves, once what the renderer has queued is drawn (which
// brings its surface up to date), or nullptr: then the renderer draws.
SDL_Surface* SdlCanvas::windowPixels() {
  if (!intoWindow_ || plain_ || SDL_GetRenderTarget(renderer_)) return nullptr;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED))) return nullptr;
  SDL_RenderFlush(renderer_);
  return SDL_GetWindowSurface(window);
}

// An upright blended fill, on the pixels the renderer would fill (its corner and size truncated,
// at least a pixel each way).
bool SdlCanvas::fillIntoWindow(const SDL_FRect& to, const SDL_Color& col) {
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  if (SDL_GetRenderDrawBlendMode(renderer_, &mode) != 0 || mode != SDL_BLENDMODE_BLEND) return false;
  SDL_Surface* target = windowPixels();
  if (!blendsSoftwareFills(target)) return false;
  const SDL_Rect rect{static_cast<int>(to.x), static_cast<int>(to.y), std::max(static_cast<int>(to.w), 1),
                      std::max(static_cast<int>(to.h), 1)};
  blendFillSoftware(target, rect, col);
  return true;
}

// A kept copy drawn at its own size without tint: its rows copied, or blended.
bool SdlCanvas::copyIntoWindow(SDL_Texture* texture, const SDL_FRect& place, bool blend) {
  Uint32 format = 0;
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, &format, nullptr, &w, &h) != 0 || w != static_cast<int>(place.w) ||
      h != static_cast<int>(place.h))
    return false;
  SDL_Surface* target = windowPixels();
  if (blend ? !blendsSoftwareRows(format, target)
            : !blendsSoftwareFills(target) || target->format->format != format)
    return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  const SDL_Point at{static_cast<int>(place.x), static_cast<int>(place.y)};
  if (blend)
    blendRowsSoftware(pixels, pitch, w, h, target, at);
  else
    copyRowsSoftware(pixels, pitch, w, h, target, at);
  SDL_UnlockTexture(texture);
  return true;
}

namespace {

// Whether SDL's software renderer draws the quad of triangles (0, 1, 2) and (0, 2, 3) as a
// rectangle copy: its own test, on the same corners.
bool rendererCopiesQuad(const Point* p) {
  const int current[3] = {0, 2, 3}, previous[3] = {0, 1, 2};
  const auto corner = [&](bool topLeft) {
    const Point &a = p[current[0]], &b = p[current[1]], &c = p[current[2]];
    const auto before = [&](const Point& u, const Point& v) {
      return topLeft ? (u.x <= v.x && u.y <= v.y) : (u.x >= v.x && u.y >= v.y);
    };
    if (before(a, b)) return before(a, c) ? current[0] : current[2];
    return before(b, c) ? current[1] : current[2];
  };
  const int A = corner(true), B = corner(false);
  const auto other = [&](const int* three) {
    for (int i = 0; i < 2; ++i)
      if (three[i] != A && three[i] != B) return three[i];
    return three[2];
  };
  const auto rectangle = [&](int C) {
    return (p[A].x == p[C].x && p[B].y == p[C].y) || (p[A].y == p[C].y && p[B].x == p[C].x);
  };
  return rectangle(other(current)) && rectangle(other(previous));
}

}  // namespace

// A turned picture on a window's software renderer: its two triangles drawn here into the
// window's pixels, once what the renderer has queued is drawn, as the renderer would draw them.
bool SdlCanvas::turnedCopy(Loaded* tex, const float (*uv)[2], const Point* p, const SDL_Color& col) {
  if (!tex->pixels || rendererCopiesQuad(p)) return false;
  SDL_Surface* target = windowPixels();
  if (!target || !drawsSoftwareTriangles(tex->pixels->format(), target)) return false;
  SoftwareCorner corners[4];
  for (int i = 0; i < 4; ++i) {
    // as the renderer queues a corner: truncated to the pixel, then one bit of fixed point
    corners[i].target = {static_cast<int>(p[i].x) * 2, static_cast<int>(p[i].y) * 2};
    corners[i].texel = {static_cast<int>(uv[i][0] * static_cast<float>(tex->w)),
                        static_cast<int>(uv[i][1] * static_cast<float>(tex->h))};
  }
  blitSoftwareTriangle(*tex->pixels, corners[0], corners[1], corners[2], target, col, tex->blending);
  blitSoftwareTriangle(*tex->pixels, corners[0], corners[2], corners[3], target, col, tex->blending);
  return true;
}

void SdlCanvas::drawImage(const std::string& file, const SourceRect& src, float x0, float y0, float x1,
                          float y1, const Affine& toScreen, float alpha) {
  Loaded& l = image(file);
  if (!l.texture || l.w == 0 || l.h == 0) return;
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (!src.whole()) {
    // the source rectangle is in the picture's own pixels
    const float w = static_cast<float>(l.w) / l.density, h = static_cast<float>(l.h) / l.density;
    u0 = src.x / w, v0 = src.y / h, u1 = (src.x + src.w) / w, v1 = (src.y + src.h) / h;
  }
  quad(&l, u0, v0, u1, v1, x0, y0, x1, y1, toScreen, {1, 1, 1, alpha});
}

void SdlCanvas::fillRect(float x0, float y0, float x1, float y1, const Affine& toScreen, Color color) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  quad(nullptr, 0, 0, 1, 1, x0, y0, x1, y1, toScreen, color);
}

void SdlCanvas::fillRoundedRect(float x0, float y0, float x1, float y1, float radius, const Affine& t,
                                Color c) {
  radius = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  if (radius <= 0.5f) {
    fillRect(x0, y0, x1, y1, t, c);
    return;
  }
  const SDL_Color col{static_cast<Uint8>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255)),
                      static_cast<Uint8>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255)),
                      static_cast<Uint8>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255)),
                      static_cast<Uint8>(std::lround(std::clamp(c.a, 0.f, 1.f) * 255))};
  if (looksHidden(c.a)) return;
  // A fan from the centre over the outline: four quarter circles joined by straight edges.
  constexpr int kSteps = 8;
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float corners[4][3] = {{x1 - radius, y0 + radius, -90},
                               {x1 - radius, y1 - radius, 0},
                               {x0 + radius, y1 - radius, 90},
                               {x0 + radius, y0 + radius, 180}};
  const Point box[4] = {t.apply({x0, y0}), t.apply({x1, y0}), t.apply({x1, y1}), t.apply({x0, y1})};
  if (outsideTarget(box, 4)) return;
  settleClear();
  std::vector<SDL_Vertex> v;
  v.reserve(2 + 4 * (kSteps + 1));
  const Point centre = t.apply({cx, cy});
  v.push_back({{centre.x, centre.y}, col, {0, 0}});
  for (const auto& corner : corners) {
    for (int i = 0; i <= kSteps; ++i) {
      const float a = (corner[2] + 90.0f * static_cast<float>(i) / kSteps) * 3.14159265f / 180.0f;
      const Point p = t.apply({corner[0] + radius * std::cos(a), corner[1] + radius * std::sin(a)});
      v.push_back({{p.x, p.y}, col, {0, 0}});
    }
  }
  std::vector<int> idx;
  const int outline = static_cast<int>(v.size()) - 1;
  for (int i = 1; i <= outline; ++i) {
    idx.push_back(0);
    idx.push_back(i);
    idx.push_back(i == outline ? 1 : i + 1);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

void SdlCanvas::drawText(const std::string& text, const TextStyle& style, float x0, float y0,
                         const Affine& toScreen, float alpha) {
  // Rendered at the pixel size it will have on screen, so it stays sharp at any scale.
  const int px = std::max(1, static_cast<int>(std::lround(style.size * toScreen.uniformScale())));
  auto key = std::make_tuple(text, px, style.bold);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    Loaded l;
    if (SDL_Surface* s = fonts_.render(text, px, style.bold)) {
      l.texture = SDL_CreateTextureFromSurface(renderer_, s);
      l.w = s->w, l.h = s->h;
      SDL_FreeSurface(s);
      if (l.texture) SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
    }
    it = texts_.emplace(key, l).first;
  }
  Loaded& l = it->second;
  l.lastDrawn = textFrame_;
  if (!l.texture) return;
  if (l.measuredAt != style.size) l.measured = fonts_.measure(text, style), l.measuredAt = style.size;
  const Point size = l.measured;
  Color c = style.color;
  c.a *= alpha;
  quad(&l, 0, 0, 1, 1, x0, y0, x0 + size.x, y0 + size.y, toScreen, c);
}

void SdlCanvas::trimTextCache() {
  if (texts_.size() >= kKeptTexts) {
    for (auto it = texts_.begin(); it != texts_.end();) {
      if (it->second.lastDrawn == textFrame_) {
        ++it;
        continue;
      }
      if (it->second.texture) {
        if (stretched_) stretched_->forget(it->second.texture);  // its copies go with it
        SDL_DestroyTexture(it->second.texture);
      }
      it = texts_.erase(it);
    }
  }
  ++textFrame_;
}

}  // namespace dh
