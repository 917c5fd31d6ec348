#pragma once
// The laps panel of the race settings and the championship set-up: the panel, its label
// picture and the laps between a down and an up button.
//
//   widgets::LapsControl laps(ctx, view, {.key = &keys::kNoLapsSingle, .labelImage = "images/nolaps.png",
//                                       .centre = {105, 180}});
//
// Each tap steps by one within 3 to 30 and stores and saves the key at once; the button at
// its limit is dimmed to 0.5 and does nothing until the other one moves away from it.
#include <string>

#include "platform/display/stage.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_champ.hpp"

namespace dh {
struct AppContext;
}

namespace dh::widgets {

inline constexpr int kMinLaps = 3, kMaxLaps = 30;
static_assert(keys::kNoLapsSingle.lo == kMinLaps && keys::kNoLapsSingle.hi == kMaxLaps);
static_assert(keys::kNoLapsChamp2.lo == kMinLaps && keys::kNoLapsChamp2.hi == kMaxLaps);
inline constexpr float kLapsPanelWidth = 180, kLapsPanelHeight = 150;

struct LapsControlDef {
  const keys::WholeKey* key;  // &keys::kNoLapsSingle or &keys::kNoLapsChamp2
  std::string labelImage;     // "images/nolaps.png" or "images/nolaps1.png"
  Point centre;               // of the panel
};

class LapsControl {
 public:
  LapsControl(AppContext& ctx, Group& parent, LapsControlDef def);

  int laps() const { return laps_; }
  void up();
  void down();
  Image* upButton() const { return up_; }
  Image* downButton() const { return down_; }
  Text* lapsText() const { return text_; }

 private:
  void step(int by);
  void show();
  AppContext& ctx_;
  const keys::WholeKey& key_;
  int laps_ = kMinLaps;  // read in the constructor
  Image* up_ = nullptr;
  Image* down_ = nullptr;
  Text* text_ = nullptr;
};

}  // namespace dh::widgets
