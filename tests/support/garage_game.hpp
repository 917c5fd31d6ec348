#pragma once
// Small helpers for the garage's scene tests: a game that starts on the menu with a profile
// made for the test, and lookups of the current screen's pieces by name or file.
#include <functional>
#include <string>

#include "menus/garage_tables.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/taps.hpp"

namespace dh::testing {

// A game without adverts that starts on the menu, its profile then seeded by `seed` (after
// start-up, so no start-up default overwrites what the test sets).
class GarageGame : public HeadlessGame {
 public:
  explicit GarageGame(const std::function<void(Profile&)>& seed = {})
      : HeadlessGame({.seed = 7, .ads = AdFill::None, .seedProfile = [](Profile& p) {
                        p.setFlag("ShowAds", false);
                      }}) {
    if (seed) {
      Profile p = profile();
      seed(p);
      p.save();
    }
  }
};

// Opens a scene with GameType set, and lets its entry fades finish.
inline void openWith(HeadlessGame& game, const std::string& scene, const std::string& gameType) {
  game.run("set-global GameType text " + gameType);
  game.run("open " + scene);
  game.wait(1000);
}

// The first node of the group (depth first, bottom first) that satisfies `match`.
inline Node* findNode(Group& group, const std::function<bool(const Node&)>& match) {
  for (const auto& child : group.children()) {
    if (match(*child)) return child.get();
    if (auto* g = dynamic_cast<Group*>(child.get())) {
      if (Node* found = findNode(*g, match)) return found;
    }
  }
  return nullptr;
}

// The group of the scene opened last (the top one while an older scene fades out).
inline Group& currentView(HeadlessGame& game) {
  Group& scenes = game.ctx().scenes.view();
  return scenes.numChildren() ? static_cast<Group&>(*scenes.children().back()) : scenes;
}

inline Node* named(HeadlessGame& game, const std::string& name) {
  return findNode(currentView(game), [&](const Node& n) { return n.name == name; });
}

inline Image* imageOf(HeadlessGame& game, const std::string& file) {
  return static_cast<Image*>(findNode(currentView(game), [&](const Node& n) {
    auto* img = dynamic_cast<const Image*>(&n);
    return img && img->file == file;
  }));
}

inline Text* textOf(HeadlessGame& game, const std::string& name) {
  return dynamic_cast<Text*>(named(game, name));
}

// The coin panel's amount as shown.
inline std::string shownCoins(HeadlessGame& game) {
  Text* t = textOf(game, "coins");
  return t ? t->text() : "none";
}

// Whether the current screen holds this text, shown or still fading in.
inline bool hasText(HeadlessGame& game, const std::string& text) {
  return findNode(currentView(game), [&](const Node& n) {
           auto* t = dynamic_cast<const Text*>(&n);
           return t && t->text() == text && t->effectivelyVisible();
         }) != nullptr;
}

// The car selection's arrows, where the garage's table puts them.
inline const std::string kTapPreviousCar = tapAt(garage::kArrowInset, garage::kStageY);
inline const std::string kTapNextCar = tapAt(kContentWidth - garage::kArrowInset, garage::kStageY);

}  // namespace dh::testing
