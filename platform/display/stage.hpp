#pragma once
// The stage: the root of the display tree in the 480 x 320 content area, the factories for
// display objects, hit testing, and the graveyard where removed objects wait out the frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/shapes.hpp"

namespace dh {

inline constexpr float kContentWidth = 480;
inline constexpr float kContentHeight = 320;

class Stage {
 public:
  Stage(std::filesystem::path assetDir, TextMeasure& measure);

  Group& root() { return root_; }
  const std::filesystem::path& assetDir() const { return assetDir_; }
  TextMeasure& textMeasure() { return measure_; }

  // Factories, in the vocabulary the scenes use. Each adds the object on top of `parent`.
  Group* newGroup(Group& parent);
  Image* newImage(Group& parent, const std::string& file, float width, float height, float x = 0,
                  float y = 0);
  Rect* newRect(Group& parent, float x, float y, float width, float height, Color fill = colors::white);
  Text* newText(Group& parent, const std::string& text, float x, float y, float size,
                Anchor anchor = Anchor::Centre, Color color = colors::white);
  Sprite* newSprite(Group& parent, const std::string& sheet, int frameWidth, int frameHeight, int frameCount,
                    std::vector<SpriteSequence> sequences);

  // Objects that would take an event at a content point, topmost first. Objects that are
  // hidden, or whose opacity (with their groups') is 0, take none; 0.01 is enough.
  std::vector<Node*> hitStack(Point content);

  // Called once per frame: moves playing sprites on and frees what was removed.
  void advance(double dtMs);
  // Called at the start of each frame: every object keeps its place, so a window can draw
  // between this frame and the next.
  void rememberPlaces();
  void bury(std::unique_ptr<Node> node) { graveyard_.push_back(std::move(node)); }
  void collectGarbage() { graveyard_.clear(); }

  // A fingerprint of everything the tree would draw now (see draw_state.hpp): the same value
  // on two frames means the same picture, so the window need not draw it again.
  uint64_t drawState() const;

  // Logs one line for each image file that is missing, the first time it is asked for.
  void checkAsset(const std::string& file);
  // Gives an image another picture, checked like a new image's.
  void setImageFile(Image& image, const std::string& file);

 private:
  std::filesystem::path assetDir_;
  TextMeasure& measure_;
  Group root_;
  std::vector<std::unique_ptr<Node>> graveyard_;
  std::set<std::string> checked_;
};

// Calls fn(node, toContent, alpha) for every visible object of the tree, bottom first.
void forEachVisible(const Group& root, const std::function<void(const Node&, const Affine&, float)>& fn);

}  // namespace dh
