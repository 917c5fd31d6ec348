#pragma once
// The canvas on an SDL renderer: a window's renderer or a software renderer on a surface
// for screenshots. Image files are loaded once (SDL_image) and kept as textures; a missing
// file is reported once and drawn as nothing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display/canvas.hpp"
#include "platform/render/software_triangles.hpp"
#include "platform/render/stretched_copies.hpp"
#include "platform/render/ttf_text.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Surface;

namespace dh {

class SdlCanvas : public Canvas {
 public:
  SdlCanvas(SDL_Renderer* renderer, std::filesystem::path assetDir, TtfFonts& fonts);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  void drawImage(const std::string& file, const SourceRect& source, float x0, float y0, float x1, float y1,
                 const Affine& toScreen, float alpha) override;
  void fillRect(float x0, float y0, float x1, float y1, const Affine& toScreen, Color color) override;
  void fillRoundedRect(float x0, float y0, float x1, float y1, float radius, const Affine& toScreen,
                       Color color) override;
  void drawText(const std::string& text, const TextStyle& style, float x0, float y0, const Affine& toScreen,
                float alpha) override;

  // Called once a frame is drawn: once many texts are kept, lets go of those this frame did not
  // draw (the clock's earlier times), so that an ever-changing clock does not pile them up; the
  // texts drawn every frame and the other pictures' kept copies stay.
  void trimTextCache();
  static constexpr std::size_t kKeptTexts = 512;
  std::size_t keptTexts() const { return texts_.size(); }

  // Which set of pictures to draw: 1, or 2 for the set drawn at twice the pixels (in the asset
  // folder's "2x" folder, by the same names) where the window asks for it (from 1.25 pixels
  // to a content unit). A picture missing from the 2x set comes from the first. Changing the set
  // lets go of the loaded pictures.
  void setPictureDensity(int density);
  int pictureDensity() const { return density_; }
  // Called before each frame: the size of the target in pixels, for leaving out what lies
  // wholly outside it.
  void beginFrame();
  // Clears the target to opaque black for a frame, after beginFrame. On a window's software
  // renderer (drawIntoWindow) the clearing waits for the first drawing that is not an
  // opaque copy, and leaves out the pixels the opaque copies before it cover anyway (the
  // track's tiles cover the whole window): the same pixels, without clearing the window first.
  void clearFrame();
  // Called once the frame is drawn: what still waits to be cleared is cleared.
  void finishFrame() { settleClear(); }
  // Keep pictures that are drawn stretched at the same size frame after frame ready at that
  // size (StretchedCopies): for a window on the software renderer, whose stretching is most of
  // its frame. Off by default, so that a screenshot is drawn the same way every time.
  void keepStretchedCopies(bool keep);
  // Draw into the pixels of a window's software renderer ourselves, with the pixels the renderer
  // would give; off by default. What is drawn so: turned pictures (the cars,
  // software_triangles.hpp; pictures loaded while it is off are left to the renderer), upright
  // blended fills, untinted copies of kept stretched pictures (software_blits.hpp), and
  // pictures drawn a fraction of a pixel smaller than their own size are kept ready at the size
  // the renderer shrinks them to (the texts of the race's bar and place list).
  void drawIntoWindow(bool draw) { intoWindow_ = draw; }
  // Plain drawing draws every object with blending, wherever it lies: the reference the
  // cheaper path must match pixel for pixel (a test compares the two).
  void setPlainDrawing(bool plain) { plain_ = plain; }

 private:
  struct Loaded {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    float density = 1;                    // texture pixels per picture pixel
    bool opaque = false;                  // every pixel fully covers what lies below
    bool blending = true;                 // the blend mode the texture is set to now
    std::shared_ptr<TexelBlocks> pixels;  // the texture's pixels, kept for drawing it turned ourselves
    long lastDrawn = 0;                   // a text's: the frame that last drew it
    float measuredAt = -1;                // a text's: the size it was last measured at, and its measure
    Point measured;
  };
  Loaded& image(const std::string& file);
  void quad(Loaded* tex, float u0, float v0, float u1, float v1, float x0, float y0, float x1, float y1,
            const Affine& t, Color c);
  bool uprightCopy(Loaded* tex, float u0, float v0, float u1, float v1, const Point* p, const SDL_Color& col);
  bool outsideTarget(const Point* points, int count) const;
  bool turnedCopy(Loaded* tex, const float (*uv)[2], const Point* p, const SDL_Color& col);
  SDL_Surface* windowPixels();
  bool fillIntoWindow(const SDL_FRect& to, const SDL_Color& col);
  bool copyIntoWindow(SDL_Texture* texture, const SDL_FRect& place, bool blend);
  enum class KeptSize { None, Stretched, Shrunk };
  KeptSize keptSize(const Loaded& tex, const SDL_Rect& from, const SDL_FRect& to, int& w, int& h) const;
  void settleClear();

  SDL_Renderer* renderer_;
  std::filesystem::path assetDir_;
  TtfFonts& fonts_;
  std::map<std::string, Loaded> images_;
  int density_ = 1;
  std::map<std::tuple<std::string, int, bool>, Loaded> texts_;
  long textFrame_ = 0;  // frames drawn, counted by trimTextCache
  std::unique_ptr<StretchedCopies> stretched_;
  int targetW_ = 0, targetH_ = 0;
  bool plain_ = false;
  bool intoWindow_ = false;
  bool clearPending_ = false;
  std::vector<SDL_Rect> covered_;  // by opaque copies while the clearing waits, in target pixels
};

}  // namespace dh
