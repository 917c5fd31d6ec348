#pragma once
// The leaf objects of the display tree: images, rectangles, texts and sprites.
#include <map>
#include <string>
#include <vector>

#include "platform/display/node.hpp"

namespace dh {

// An image file drawn at a given size, centred on its position.
class Image : public Node {
 public:
  Image(std::string file, float width, float height) : file(std::move(file)), width(width), height(height) {}
  std::string file;
  float width, height;
  bool hasBounds() const override { return true; }
  void localBounds(float& x0, float& y0, float& x1, float& y1) const override;
  void draw(Canvas& canvas, const Affine& toScreen, float alpha) const override;
  void addDrawState(DrawState& state) const override;
  const char* kind() const override { return "image"; }
};

class Rect : public Node {
 public:
  Rect(float width, float height, Color fill = colors::white) : width(width), height(height), fill(fill) {}
  float width, height;
  Color fill;
  Color stroke{0, 0, 0, 0};
  float strokeWidth = 0;
  float cornerRadius = 0;
  bool hasBounds() const override { return true; }
  void localBounds(float& x0, float& y0, float& x1, float& y1) const override;
  void draw(Canvas& canvas, const Affine& toScreen, float alpha) const override;
  void addDrawState(DrawState& state) const override;
  const char* kind() const override { return "rect"; }
};

enum class Anchor { Left, Centre, Right };

// One line of text in the system font. `anchor` says which edge x names; y is its centre.
class Text : public Node {
 public:
  Text(TextMeasure& measure, std::string text, float size, Anchor anchor = Anchor::Centre);
  void setText(std::string text);
  const std::string& text() const { return text_; }
  void setStyle(const TextStyle& style);
  const TextStyle& style() const { return style_; }
  void setColor(Color c) { style_.color = c; }
  Anchor anchor;
  float width() const { return size_.x; }
  float height() const { return size_.y; }
  bool hasBounds() const override { return true; }
  void localBounds(float& x0, float& y0, float& x1, float& y1) const override;
  void draw(Canvas& canvas, const Affine& toScreen, float alpha) const override;
  void addDrawState(DrawState& state) const override;
  const char* kind() const override { return "text"; }

 private:
  TextMeasure& measure_;
  std::string text_;
  TextStyle style_;
  Point size_;
};

// A named run of frames of a sprite sheet (frames numbered from 1, left to right): `count`
// frames from `start`, or the sheet's frames listed in `frames` in the order given.
struct SpriteSequence {
  std::string name;
  int start = 1;
  int count = 1;
  double timeMs = 0;  // for the whole run; 0 shows the first frame only
  int loopCount = 0;  // 0 repeats for ever, n plays n times and stops on the last frame
  std::vector<int> frames;
};

// A sprite sheet: one row of equal frames in an image file, shown at frame size times scale.
//
// A run starts on its first frame, and that frame is drawn: the frame in which a sequence is
// set (or a frame picked) shows it, and the run's time counts from the next frame on, so each
// of n frames in timeMs is seen for timeMs / n.
class Sprite : public Node {
 public:
  Sprite(std::string sheet, int frameWidth, int frameHeight, int frameCount,
         std::vector<SpriteSequence> sequences);
  void setSequence(const std::string& name);
  void play() { playing_ = true; }
  void pause() { playing_ = false; }
  void setFrame(int frameInSequence);
  const std::string& sequence() const { return current_.name; }
  int frame() const { return frame_; }  // absolute frame of the sheet, from 1
  bool isPlaying() const { return playing_; }
  void advance(double dtMs);
  void advanceAnimation(double dtMs) override {
    if (playing_) advance(dtMs);
  }
  const std::string& sheet() const { return sheet_; }
  float frameWidth() const { return static_cast<float>(frameWidth_); }
  float frameHeight() const { return static_cast<float>(frameHeight_); }

  bool hasBounds() const override { return true; }
  void localBounds(float& x0, float& y0, float& x1, float& y1) const override;
  void draw(Canvas& canvas, const Affine& toScreen, float alpha) const override;
  void addDrawState(DrawState& state) const override;
  const char* kind() const override { return "sprite"; }

 private:
  std::string sheet_;
  int frameWidth_, frameHeight_, frameCount_;
  std::vector<SpriteSequence> sequences_;
  SpriteSequence current_;
  int frameOf(int step) const;  // sheet frame of the run's step 0, 1 ...
  int runLength() const;

  int frame_ = 1;
  double elapsedMs_ = 0;
  bool playing_ = false;
  bool fresh_ = true;  // set this frame: not yet drawn
};

}  // namespace dh
