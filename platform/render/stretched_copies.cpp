/*
 * Answers requests for a stretched picture from a map of finished textures, keyed by source,
 * source rectangle, size and opacity. A miss is noted and answered with nullptr; a key already
 * noted in the frame before is stretched into a render target, read back and kept as a streaming
 * texture. This needs nextFrame once a frame, since it hands the noted keys on and advances the
 * clock that ages the copies. bytes_ must change with each insertion and removal in copies_,
 * because makeRoom decides by it.
 */
#include "platform/render/stretched_copies.hpp"

#include <climits>
#include <vector>

namespace dh {

SDL_Texture* StretchedCopies::copy(SDL_Texture* source, const SDL_Rect& from, int w, int h, bool opaque) {
  const Key key{source, from.x, from.y, from.w, from.h, w, h, opaque};
  if (auto it = copies_.find(key); it != copies_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  const std::size_t bytes = std::size_t{4} * static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
  // a size seen only once may be a moment of an animation: stretch it as it comes
  if (!askedBefore_.count(key) || !makeRoom(bytes)) {
    // Noted also when makeRoom refused, so the key still counts as asked before in the next frame
    // and is tried again then.
    askedNow_.insert(key);
    return nullptr;
  }
  Uint32 format = SDL_PIXELFORMAT_ARGB8888;
  if (SDL_Window* window = SDL_RenderGetWindow(renderer_); opaque && window) {
    const Uint32 own = SDL_GetWindowPixelFormat(window);
    if (own != SDL_PIXELFORMAT_UNKNOWN) format = own;
  }
  SDL_Texture* texture = stretch(source, from, w, h, format);
  if (texture) texture = readable(texture, w, h, format);
  if (!texture) return nullptr;
  copies_[key] = {texture, frame_, bytes};
  bytes_ += bytes;
  return texture;
}

bool StretchedCopies::makeRoom(std::size_t bytes) {
  while (bytes_ + bytes > maxBytes_) {
    auto oldest = copies_.end();
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
      if (it->second.lastUsed < frame_ &&
          (oldest == copies_.end() || it->second.lastUsed < oldest->second.lastUsed))
        oldest = it;
    if (oldest == copies_.end()) return false;
    SDL_DestroyTexture(oldest->second.texture);
    bytes_ -= oldest->second.bytes;
    copies_.erase(oldest);
  }
  return true;
}

SDL_Texture* StretchedCopies::stretch(SDL_Texture* source, const SDL_Rect& from, int w, int h,
                                      Uint32 format) {
  SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!texture) return nullptr;
  // The target and the source's blend, colour and alpha settings belong to the caller, so they are
  // saved here and put back after the copy.
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &mode);
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  bool ok = SDL_SetRenderTarget(renderer_, texture) == 0;
  if (ok) {
    // the picture's own pixels, alpha and all, as the renderer stretches them
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Without blending, the source's alpha is written as it is; blending over the cleared target
    // would weigh the colours by alpha here and again when the copy is drawn.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    ok = SDL_RenderCopy(renderer_, source, &from, nullptr) == 0;
    SDL_SetTextureBlendMode(source, mode);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
  }
  SDL_SetRenderTarget(renderer_, target);
  if (!ok) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

// Takes over `drawn`: it is destroyed once the streaming texture holds its pixels, and handed back
// when any step fails, so the caller owns exactly one texture either way.
SDL_Texture* StretchedCopies::readable(SDL_Texture* drawn, int w, int h, Uint32 format) {
  std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  bool read = SDL_SetRenderTarget(renderer_, drawn) == 0 &&
              SDL_RenderReadPixels(renderer_, nullptr, format, pixels.data(), w * 4) == 0;
  SDL_SetRenderTarget(renderer_, target);
  SDL_Texture* streaming =
      read ? SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h) : nullptr;
  if (!streaming || SDL_UpdateTexture(streaming, nullptr, pixels.data(), w * 4) != 0) {
    if (streaming) SDL_DestroyTexture(streaming);
    return drawn;  // still the right pixels, only drawn by the renderer
  }
  SDL_DestroyTexture(drawn);
  return streaming;
}

void StretchedCopies::nextFrame() {
  ++frame_;
  for (auto it = copies_.begin(); it != copies_.end();) {
    // With kKeptFrames at 3600, a copy last used in frame 100 survives frame 3700 and goes in
    // frame 3701.
    if (frame_ - it->second.lastUsed > kKeptFrames) {
      SDL_DestroyTexture(it->second.texture);
      bytes_ -= it->second.bytes;
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
  askedBefore_.swap(askedNow_);
  askedNow_.clear();
}

void StretchedCopies::forget(SDL_Texture* source) {
  // Sorts before every real key of this source, so lower_bound lands on its first entry and the
  // loop ends at the next source.
  const Key first{source, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, false};
  for (auto it = copies_.lower_bound(first); it != copies_.end() && std::get<0>(it->first) == source;) {
    SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    it = copies_.erase(it);
  }
  // The noted keys go too, or a new picture at the same address would pass as already asked for.
  for (std::set<Key>* asked : {&askedBefore_, &askedNow_}) {
    auto from = asked->lower_bound(first), to = from;
    while (to != asked->end() && std::get<0>(*to) == source) ++to;
    asked->erase(from, to);
  }
}

void StretchedCopies::clear() {
  for (auto& [key, c] : copies_) SDL_DestroyTexture(c.texture);
  copies_.clear();
  askedBefore_.clear();
  askedNow_.clear();
  bytes_ = 0;
}

}  // namespace dh
