#include "race/race_hud.hpp"

#include <string>

#include "shell/app_context.hpp"

namespace dh::race {
namespace {

constexpr const char* kPlaceWords[] = {"st: ", "nd: ", "rd: ", "th: "};

std::string helmet(int carIndex) {
  return "images/helmet" + std::to_string(carIndex) + ".png";
}

}  // namespace

RaceHud::RaceHud(AppContext& ctx, Group& layer, const RaceWorld& race) : ctx_(ctx), laps_(race.laps()) {
  Stage& st = ctx.platform.stage;
  const float barY = ctx.platform.screenOrigin.y + 20;
  // one row per car: four in a race, two against a ghost
  const int rows = static_cast<int>(race.opponents().size()) + 1;
  placeList_ = st.newGroup(layer);
  placeList_->name = "placelist";
  for (int row = 1; row <= rows; ++row) {
    st.newText(*placeList_, std::to_string(row) + kPlaceWords[row - 1], 30, rowY(row), 13);
  }
  for (const OpponentCar& op : race.opponents()) {
    opponentHelmets_.push_back(
        st.newImage(*placeList_, helmet(op.carIndex), 10, 10, 50, rowY(op.lap.myPosition)));
  }
  playerHelmet_ = st.newImage(*placeList_, helmet(race.player().carIndex), 15, 15, 50,
                              rowY(race.player().lap.myPosition));
  for (int row = 1; row <= rows; ++row) {
    Image* flag = st.newImage(*placeList_, "images/flag.png", 20, 12, 75, rowY(row));
    flag->isVisible = false;
    rowFlags_.push_back(flag);
  }
  Image* target = st.newImage(layer, "images/target.png", 70, 70, 240, 160);
  TransitionTarget fade;
  fade.alpha = 0.0f;
  fade.rotation = 500.0f;
  TransitionParams sixSeconds;
  sixSeconds.timeMs = 6000;
  ctx.platform.transitions.to(*target, fade, sixSeconds);
  getReady_ = st.newImage(layer, "images/getready.png", 200, 50, 240, 90);
  go_ = st.newImage(layer, "images/go.png", 200, 50, 240, 90);
  go_->isVisible = false;

  Rect* bar = st.newRect(layer, 240, barY, 800, 40, colors::black);
  bar->alpha = 0.5f;
  pause_ = st.newImage(layer, "images/pause.png", 30, 30, 20, barY);
  pause_->alpha = 0.3f;
  bestLap_ = st.newText(layer, "Best Lap: 0.0", 240, barY - 10, 11);
  lastLap_ = st.newText(layer, "Last Lap: 0.0", 240, barY + 10, 11);
  st.newText(layer, "Total Time:", 420, barY - 9, 11, Anchor::Right);
  totalTime_ = st.newText(layer, "0.0", 420, barY + 9, 11, Anchor::Right);
  lap_ = st.newText(layer, "Lap: 0/" + std::to_string(laps_), 60, barY - 9, 11, Anchor::Left);
  position_ =
      st.newText(layer, "Position: " + std::to_string(race.player().slot), 60, barY + 9, 11, Anchor::Left);
  finishFlag_ = st.newImage(layer, "images/flag.png", 80, 50, 240, 90);
  finishFlag_->isVisible = false;
}

void RaceHud::keepCentre(Text* text, const std::string& content) {
  if (text->anchor != Anchor::Centre) {
    // placed by its left edge when built; from then on it grows about its centre
    text->x += text->anchor == Anchor::Left ? text->width() / 2 : -text->width() / 2;
    text->anchor = Anchor::Centre;
  }
  text->setText(content);
}

void RaceHud::startCountdown(const std::function<bool()>& greenLightCame) {
  blink(greenLightCame, true);
}

void RaceHud::blink(const std::function<bool()>& greenLightCame, bool toDim) {
  TransitionTarget step;
  step.alpha = toDim ? 0.3f : 1.0f;
  TransitionParams halfSecond;
  halfSecond.timeMs = 500;
  halfSecond.onComplete = [this, greenLightCame, toDim] {
    if (countdownOver_) return;
    if (!greenLightCame()) {
      blink(greenLightCame, !toDim);
      return;
    }
    countdownOver_ = true;
    getReady_->isVisible = false;
    go_->isVisible = true;
    TransitionTarget gone;
    gone.alpha = 0.0f;
    TransitionParams twoSeconds;
    twoSeconds.timeMs = 2000;
    ctx_.platform.transitions.to(*go_, gone, twoSeconds);
    if (ctx_.profile().flag(keys::kSoundOn)) ctx_.playSound(SharedSound::GoSound, 9);
  };
  ctx_.platform.transitions.to(*getReady_, step, halfSecond);
}

void RaceHud::clockStarted() {
  pause_->alpha = 1;
}

void RaceHud::setLap(int lap) {
  keepCentre(lap_, "Lap: " + std::to_string(lap) + "/" + std::to_string(laps_));
}
void RaceHud::setLastLap(const std::string& t) {
  lastLap_->setText("Last Lap: " + t);
}
void RaceHud::setBestLap(const std::string& t) {
  bestLap_->setText("Best Lap: " + t);
}
void RaceHud::setTotalTime(const std::string& t) {
  totalTime_->setText(t);
}  // right edge stays at 420

void RaceHud::updatePositions(const RaceWorld& race) {
  playerHelmet_->y = rowY(race.player().lap.myPosition);
  for (std::size_t i = 0; i < opponentHelmets_.size(); ++i)
    opponentHelmets_[i]->y = rowY(race.opponents()[i].lap.myPosition);
  keepCentre(position_, "Position: " + std::to_string(race.player().lap.myPosition));
}

void RaceHud::showRowFlag(int row) {
  if (row >= 1 && row <= static_cast<int>(rowFlags_.size()))
    rowFlags_[static_cast<std::size_t>(row - 1)]->isVisible = true;
}

void RaceHud::playerFinished() {
  pause_->y = -10000;  // no more pausing
  finishFlag_->isVisible = true;
  for (int row = 1; row <= static_cast<int>(rowFlags_.size()); ++row) showRowFlag(row);
}

void RaceHud::hidePlaces() {
  placeList_->isVisible = false;
  position_->isVisible = false;
}

void RaceHud::buildPausePanel(Group& layer, const PausePanelActions& actions, bool soundOn, bool vibeOn,
                              int camera) {
  Stage& st = ctx_.platform.stage;
  panel_ = st.newGroup(layer);
  panel_->name = "pausepanel";
  Rect* shade = st.newRect(*panel_, 240, 160, 800, 600, colors::black);
  // the shade has no handler, so a tap on it passes to what lies beneath: the pause button
  // under it resumes, and the race's controls are off while paused
  shade->alpha = 0.7f;
  const auto button = [&](const char* file, float x, float y, std::function<void()> action) {
    Image* b = st.newImage(*panel_, file, 180, 60, x, y);
    b->onTap = [this, action](const TapEvent&) {
      if (pausePanelShown() && action) action();
    };
    return b;
  };
  button("images/butcontinue.png", 240, 110, actions.resume);
  button("images/butsoundon.png", 140, 190, actions.sound);
  soundOff_ = button("images/butsoundoff.png", 140, 190, actions.sound);
  button("images/butvibeon.png", 340, 190, actions.vibration);
  vibeOff_ = button("images/butvibeoff.png", 340, 190, actions.vibration);
  for (int c = 1; c <= 3; ++c) {
    cameras_[static_cast<std::size_t>(c - 1)] =
        button(("images/camera" + std::to_string(c) + ".png").c_str(), 140, 270, actions.camera);
  }
  button("images/butendrace.png", 340, 270, actions.endRace);
  setSoundOff(!soundOn);
  setVibeOff(!vibeOn);
  setCamera(camera);
  panel_->isVisible = false;
}

void RaceHud::showPausePanel(bool shown) {
  panel_->isVisible = shown;
}
bool RaceHud::pausePanelShown() const {
  return panel_ && panel_->isVisible;
}
void RaceHud::setSoundOff(bool off) {
  soundOff_->isVisible = off;
}
void RaceHud::setVibeOff(bool off) {
  vibeOff_->isVisible = off;
}
void RaceHud::setCamera(int camera) {
  // all three stay tappable; only the current one is seen
  for (int c = 1; c <= 3; ++c) cameras_[static_cast<std::size_t>(c - 1)]->alpha = c == camera ? 1.0f : 0.01f;
}

}  // namespace dh::race
