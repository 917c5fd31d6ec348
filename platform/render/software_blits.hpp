#pragma once
// Upright blended fills, plain row copies and blended pictures drawn straight into the window's pixels on
// SDL's software renderer, pixel for pixel as the renderer draws them (SDL 2's blended-fill arithmetic with
// its truncating divisions, its clipping), without its per-pixel division and its copy of eight bytes at a
// time: the race's top bar and the track's tiles are much of a software frame. Only targets of 32 bits with
// red in bits 16 to 23 and no alpha are drawn here (the window's pixels on most desktops); for any other the
// caller lets the renderer draw.
#include <SDL2/SDL.h>

namespace dh {

// Whether blendFillSoftware draws on `target`.
bool blendsSoftwareFills(const SDL_Surface* target);

// `rect` (clipped to the target's clip rectangle) blended with `color` as the renderer's
// blended fill does: each channel c becomes c * (255 - a) / 255 + colour * a / 255, each
// division truncating, and the unused top byte 0.
void blendFillSoftware(SDL_Surface* target, SDL_Rect rect, SDL_Color color);

// Rows of a picture in the target's own pixel format (`pixels`, `pitch` bytes a row, `w` x `h`)
// copied with its top left corner at `at`, clipped to the target's clip rectangle: what the
// renderer's copy without blending or tint gives.
void copyRowsSoftware(const void* pixels, int pitch, int w, int h, SDL_Surface* target, SDL_Point at);

// Whether blendRowsSoftware blends pictures of `format` (a picture's) on `target`.
bool blendsSoftwareRows(Uint32 format, const SDL_Surface* target);

// A picture with its own alpha (8 bits a channel, alpha on top: `pixels`, `pitch` bytes a row,
// `w` x `h`) blended with its top left corner at `at`, clipped to the target's clip rectangle,
// as the renderer blends it untinted: a pixel of no alpha leaves the target's, one of full
// alpha replaces it whole, any other gives each channel s * a / 256 + t * (255 - a) / 256
// (the target's top byte with the picture's alpha times 255 for the alpha), each truncated.
void blendRowsSoftware(const void* pixels, int pitch, int w, int h, SDL_Surface* target, SDL_Point at);

}  // namespace dh
