#pragma once
// Pictures kept ready at the size they are drawn at, for a renderer that stretches on the CPU
// (SDL's software renderer): stretching a picture costs several times copying it, and most
// pictures are drawn at the same size frame after frame (the track tiles at the camera's zoom,
// the backdrop, the buttons). A size asked for in two frames running is stretched once into a
// copy of its own. Their pixels are bounded: to make room the copy drawn longest ago goes first,
// and copies not drawn for about a minute are let go. Copies must outlive a lap: a track's tile
// comes back into view once a lap, and stretching it again costs as much as many whole frames.
#include <SDL2/SDL.h>

#include <cstddef>
#include <map>
#include <set>
#include <tuple>

namespace dh {

class StretchedCopies {
 public:
  explicit StretchedCopies(SDL_Renderer* renderer, std::size_t maxBytes = kMaxBytes)
      : renderer_(renderer), maxBytes_(maxBytes) {}
  ~StretchedCopies() { clear(); }
  StretchedCopies(const StretchedCopies&) = delete;
  StretchedCopies& operator=(const StretchedCopies&) = delete;

  // `from` of `source` stretched to w x h pixels, or nullptr: then stretch it as usual. The copy
  // of an `opaque` picture is in the window's own pixel format, so that drawing it is a plain
  // copy of rows; others keep their alpha. The pixels of every copy can be read
  // (SDL_LockTexture).
  SDL_Texture* copy(SDL_Texture* source, const SDL_Rect& from, int w, int h, bool opaque);
  // Called before each frame.
  void nextFrame();
  // Lets go of every copy (before their pictures are let go).
  void clear();
  // Lets go of the copies of one picture, before it is let go: another picture may come at its
  // address later.
  void forget(SDL_Texture* source);
  std::size_t count() const { return copies_.size(); }

  static constexpr std::size_t kMaxBytes = std::size_t{192} << 20;
  static constexpr long kKeptFrames = 3600;

 private:
  using Key = std::tuple<SDL_Texture*, int, int, int, int, int, int, bool>;
  struct Copy {
    SDL_Texture* texture = nullptr;
    long lastUsed = 0;
    std::size_t bytes = 0;
  };
  // Lets go of the copies drawn longest ago, none drawn this frame, until `bytes` more fit.
  bool makeRoom(std::size_t bytes);
  SDL_Texture* stretch(SDL_Texture* source, const SDL_Rect& from, int w, int h, Uint32 format);
  // The pixels drawn into a render target, in a texture whose pixels can be read.
  SDL_Texture* readable(SDL_Texture* drawn, int w, int h, Uint32 format);

  SDL_Renderer* renderer_;
  std::size_t maxBytes_;
  std::map<Key, Copy> copies_;
  std::set<Key> askedBefore_, askedNow_;  // sizes without a copy, the last frame and this one
  std::size_t bytes_ = 0;
  long frame_ = 0;
};

}  // namespace dh
