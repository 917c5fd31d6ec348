#pragma once
// The heads-up display of the race: place list with helmets and flags, the countdown images,
// the top bar with its texts and pause button, the finish flag, and the pause panel.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/shapes.hpp"
#include "race/engine/race_world.hpp"
#include "race/race_layout.hpp"

namespace dh {
struct AppContext;
}

namespace dh::race {

struct PausePanelActions {
  std::function<void()> resume;
  std::function<void()> sound;
  std::function<void()> vibration;
  std::function<void()> camera;
  std::function<void()> endRace;
};

class RaceHud {
 public:
  // Laid out at the top of the visible screen, and again whenever the window changes shape.
  RaceHud(AppContext& ctx, Group& layer, const RaceWorld& race);
  ~RaceHud();
  RaceHud(const RaceHud&) = delete;
  RaceHud& operator=(const RaceHud&) = delete;

  // The pause panel, built on `layer` (above the controls).
  void buildPausePanel(Group& layer, const PausePanelActions& actions, bool soundOn, bool vibeOn, int camera);

  void startCountdown(const std::function<bool()>& greenLightCame);
  void clockStarted();
  void setLap(int lap);
  void setLastLap(const std::string& clockText);
  void setBestLap(const std::string& clockText);
  void setTotalTime(const std::string& clockText);
  void updatePositions(const RaceWorld& race);
  // A race against the clock shows no places: the place list (labels, helmets, row flags) and
  // the "Position: " text stay hidden for the whole race.
  void hidePlaces();
  void showRowFlag(int row);
  void playerFinished();
  void showPausePanel(bool shown);
  bool pausePanelShown() const;
  void setSoundOff(bool off);
  void setVibeOff(bool off);
  void setCamera(int camera);
  Image& pauseButton() { return *pause_; }

 private:
  float rowY(int position) const { return layout::placeRowY(position); }
  void layOut();
  void blink(const std::function<bool()>& greenLightCame, bool toDim);
  // keeps a text's centre where it was when its content changes
  static void keepCentre(Text* text, const std::string& content);

  AppContext& ctx_;
  int laps_;
  Image* playerHelmet_ = nullptr;
  Group* placeList_ = nullptr;
  std::vector<Image*> opponentHelmets_;
  std::vector<Image*> rowFlags_;  // one row per car of the field
  Image* getReady_ = nullptr;
  Image* go_ = nullptr;
  Image* pause_ = nullptr;
  Image* finishFlag_ = nullptr;
  Text* bestLap_ = nullptr;
  Text* lastLap_ = nullptr;
  Text* totalTime_ = nullptr;
  Text* lap_ = nullptr;
  Text* position_ = nullptr;
  bool countdownOver_ = false;
  bool finished_ = false;
  // the bar's pieces, each this far below the bar's centre
  struct BarPiece {
    Node* node;
    float drop;
  };
  std::vector<BarPiece> bar_;
  long screenId_ = 0;
  std::shared_ptr<char> life_ = std::make_shared<char>(0);
  Group* panel_ = nullptr;
  Image* soundOff_ = nullptr;
  Image* vibeOff_ = nullptr;
  std::array<Image*, kCameraCount> cameras_{};
};

}  // namespace dh::race
