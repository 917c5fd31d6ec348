/*
 * Draws images, rectangles, text and sheet animations as leaves of the display tree, each in local
 * units around its own origin. Bounds, drawing and fingerprint go together: whatever changes the
 * picture in draw must also reach addDrawState, or the window keeps showing the old one. Text is
 * measured when its content or style changes, so drawing and hit testing use the stored size. A
 * sprite's picture is a single frame number, which choosing a sequence, setting a frame or
 * advancing time updates and draw turns into a part of the sheet.
 */
#include "platform/display/shapes.hpp"

#include <algorithm>
#include <cmath>

namespace dh {

void Image::localBounds(float& x0, float& y0, float& x1, float& y1) const {
  x0 = -width / 2, y0 = -height / 2, x1 = width / 2, y1 = height / 2;
}

void Image::draw(Canvas& canvas, const Affine& toScreen, float alpha) const {
  canvas.drawImage(file, {}, -width / 2, -height / 2, width / 2, height / 2, toScreen, alpha);
}

void Image::addDrawState(DrawState& state) const {
  state.add(file), state.add(width), state.add(height);
}

void Rect::localBounds(float& x0, float& y0, float& x1, float& y1) const {
  x0 = -width / 2, y0 = -height / 2, x1 = width / 2, y1 = height / 2;
}

void Rect::draw(Canvas& canvas, const Affine& toScreen, float alpha) const {
  const float w = width / 2, h = height / 2;
  if (cornerRadius > 0) {
    // The outline is a larger rounded rectangle behind the fill.
    if (strokeWidth > 0 && stroke.a > 0) {
      // The canvas call takes no separate opacity, so the inherited alpha is multiplied into a
      // copy of the colour.
      Color c = stroke;
      c.a *= alpha;
      const float s = strokeWidth / 2;
      canvas.fillRoundedRect(-w - s, -h - s, w + s, h + s, cornerRadius + s, toScreen, c);
    }
    if (fill.a > 0) {
      Color c = fill;
      c.a *= alpha;
      const float s = strokeWidth > 0 && stroke.a > 0 ? strokeWidth / 2 : 0;
      // The fill shrinks by half the stroke, leaving a band centred on the edge. With width 100,
      // stroke 4 and radius 10, the outline spans -52 to 52 with radius 12 and the fill -48 to 48
      // with radius 8. Without a visible stroke the fill keeps its full size.
      canvas.fillRoundedRect(-w + s, -h + s, w - s, h - s, std::max(0.0f, cornerRadius - s), toScreen, c);
    }
    return;
  }
  if (fill.a > 0) {
    Color c = fill;
    c.a *= alpha;
    canvas.fillRect(-w, -h, w, h, toScreen, c);
  }
  if (strokeWidth > 0 && stroke.a > 0) {
    Color c = stroke;
    c.a *= alpha;
    const float s = strokeWidth;
    canvas.fillRect(-w - s / 2, -h - s / 2, w + s / 2, -h + s / 2, toScreen, c);
    canvas.fillRect(-w - s / 2, h - s / 2, w + s / 2, h + s / 2, toScreen, c);
    // The side strips stop where the top and bottom ones begin, so a translucent stroke is not
    // blended twice at the corners.
    canvas.fillRect(-w - s / 2, -h + s / 2, -w + s / 2, h - s / 2, toScreen, c);
    canvas.fillRect(w - s / 2, -h + s / 2, w + s / 2, h - s / 2, toScreen, c);
  }
}

namespace {
void addColor(DrawState& state, Color c) {
  state.add(c.r), state.add(c.g), state.add(c.b), state.add(c.a);
}
}  // namespace

void Rect::addDrawState(DrawState& state) const {
  state.add(width), state.add(height), state.add(strokeWidth), state.add(cornerRadius);
  addColor(state, fill);
  addColor(state, stroke);
}

Text::Text(TextMeasure& measure, std::string text, float size, Anchor anchor)
    : anchor(anchor), measure_(measure), text_(std::move(text)) {
  style_.size = size;
  // Measuring reads the style, so the size must be set first.
  size_ = measure_.measure(text_, style_);
}

void Text::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  size_ = measure_.measure(text_, style_);
}

void Text::setStyle(const TextStyle& style) {
  style_ = style;
  size_ = measure_.measure(text_, style_);
}

void Text::localBounds(float& x0, float& y0, float& x1, float& y1) const {
  const float w = size_.x;
  // The anchor only shifts the box sideways: a text 40 wide spans 0 to 40, -20 to 20, or -40 to 0.
  // Vertically it is always centred.
  x0 = anchor == Anchor::Left ? 0 : anchor == Anchor::Centre ? -w / 2 : -w;
  x1 = x0 + w;
  y0 = -size_.y / 2;
  y1 = size_.y / 2;
}

void Text::draw(Canvas& canvas, const Affine& toScreen, float alpha) const {
  if (text_.empty()) return;
  float x0, y0, x1, y1;
  localBounds(x0, y0, x1, y1);
  canvas.drawText(text_, style_, x0, y0, toScreen, alpha);
}

void Text::addDrawState(DrawState& state) const {
  // The measured size is left out because it follows from the text and style.
  state.add(text_), state.add(style_.size), state.add(style_.bold), state.add(static_cast<int>(anchor));
  addColor(state, style_.color);
}

Sprite::Sprite(std::string sheet, int frameWidth, int frameHeight, int frameCount,
               std::vector<SpriteSequence> sequences)
    : sheet_(std::move(sheet)),
      frameWidth_(frameWidth),
      frameHeight_(frameHeight),
      frameCount_(frameCount),
      sequences_(std::move(sequences)) {
  // front() below needs an entry; this one covers the whole sheet with zero time, so advance
  // leaves it still.
  if (sequences_.empty()) sequences_.push_back({"default", 1, frameCount_, 0, 0, {}});
  current_ = sequences_.front();
  frame_ = frameOf(0);
}

int Sprite::runLength() const {
  return current_.frames.empty() ? current_.count : static_cast<int>(current_.frames.size());
}

int Sprite::frameOf(int step) const {
  const int frame =
      current_.frames.empty() ? current_.start + step : current_.frames[static_cast<std::size_t>(step)];
  // Frames count from 1. The inner max keeps the clamp's bounds in order when the count is zero.
  return std::clamp(frame, 1, std::max(1, frameCount_));
}

void Sprite::setSequence(const std::string& seqName) {
  // An unknown name leaves the current sequence running untouched.
  for (const auto& s : sequences_) {
    if (s.name == seqName) {
      current_ = s;
      frame_ = frameOf(0);
      elapsedMs_ = 0;
      fresh_ = true;
      return;
    }
  }
}

void Sprite::setFrame(int frameInSequence) {
  const int n = runLength();
  frameInSequence = std::clamp(frameInSequence, 1, std::max(1, n));
  frame_ = frameOf(frameInSequence - 1);
  // The clock moves to the start of the chosen frame, so playback goes on from there: frame 3 of 8
  // in 800 ms gives 200 ms.
  elapsedMs_ = n > 0 ? (frameInSequence - 1) * current_.timeMs / n : 0;
  fresh_ = true;
}

void Sprite::advance(double dtMs) {
  const int n = runLength();
  if (!playing_ || n <= 1 || current_.timeMs <= 0) return;
  if (fresh_) {
    fresh_ = false;  // the frame it was set in shows its first frame
    return;
  }
  elapsedMs_ += dtMs;
  const double perFrame = current_.timeMs / n;
  // The small addition keeps rounding in the summed time from holding a step back. With 4 frames
  // in 400 ms, 950 ms is step 9, which wraps to the second frame.
  long step = static_cast<long>(std::floor(elapsedMs_ / perFrame + 1e-9));
  // A loop count of zero repeats endlessly; otherwise the sprite stops on its last frame.
  if (current_.loopCount > 0 && step >= static_cast<long>(n) * current_.loopCount) {
    frame_ = frameOf(n - 1);
    playing_ = false;
    return;
  }
  frame_ = frameOf(static_cast<int>(step % n));
}

void Sprite::localBounds(float& x0, float& y0, float& x1, float& y1) const {
  x0 = -frameWidth_ / 2.0f, y0 = -frameHeight_ / 2.0f, x1 = frameWidth_ / 2.0f, y1 = frameHeight_ / 2.0f;
}

void Sprite::addDrawState(DrawState& state) const {
  // Elapsed time is left out, so the fingerprint changes only when the visible frame does.
  state.add(sheet_), state.add(frameWidth_), state.add(frameHeight_), state.add(frame_);
}

void Sprite::draw(Canvas& canvas, const Affine& toScreen, float alpha) const {
  // Frames lie in one row from the sheet's left edge: frame 3 at width 32 starts at 64.
  const SourceRect src{static_cast<float>((frame_ - 1) * frameWidth_), 0, static_cast<float>(frameWidth_),
                       static_cast<float>(frameHeight_)};
  canvas.drawImage(sheet_, src, -frameWidth_ / 2.0f, -frameHeight_ / 2.0f, frameWidth_ / 2.0f,
                   frameHeight_ / 2.0f, toScreen, alpha);
}

}  // namespace dh
