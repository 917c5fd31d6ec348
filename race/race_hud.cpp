/*
 * Builds the race's display pieces once, then changes them in place as the race reports laps,
 * times and positions. The constructor records how far each bar piece sits from the bar's centre,
 * and layOut() uses those offsets to move the bar whenever the screen changes. The countdown is a
 * chain of half-second fades that renews itself until the green light has come. The pause panel is
 * separate: buildPausePanel() has to run before the panel is shown or its sound, vibration and
 * camera pictures are set, since it fills the pointers they use.
 */
#include "race/race_hud.hpp"

#include <string>

#include "platform/display/letterbox.hpp"
#include "platform/display/stage.hpp"
#include "platform/motion/transitions.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "race/race_layout.hpp"
#include "shell/app_context.hpp"
#include "shell/profile.hpp"
#include "shell/widgets/laps_control.hpp"

namespace dh::race {
namespace {

constexpr std::array<const char*, kFieldSize> kPlaceWords{"st: ", "nd: ", "rd: ", "th: "};

std::string helmet(int carIndex) {
  return "images/helmet" + std::to_string(carIndex) + ".png";
}

}  // namespace

// The lap total is read once here and reused by every later "Lap: n/m" text.
RaceHud::RaceHud(AppContext& ctx, Group& layer, const RaceWorld& race) : ctx_(ctx), laps_(race.laps()) {
  Stage& st = ctx.platform.stage;
  namespace L = layout;
  const float barY = L::kBarDrop;  // laid out at the screen's top below
  // one row per car: four in a race, two against a ghost
  const int rows = static_cast<int>(race.opponents().size()) + 1;
  placeList_ = st.newGroup(layer);
  placeList_->name = "placelist";
  for (int row = 1; row <= rows; ++row) {
    // Row 1 takes word 0, giving "1st: ", and row 4 gives "4th: "; the field may therefore have no
    // more rows than kFieldSize.
    st.newText(*placeList_, std::to_string(row) + kPlaceWords[static_cast<std::size_t>(row - 1)],
               L::kPlaceLabelX, rowY(row), L::kPlaceLabelSize);
  }
  for (const OpponentCar& op : race.opponents()) {
    // Helmets are stored in the order of race.opponents(), which updatePositions() relies on to
    // pair them by index.
    opponentHelmets_.push_back(st.newImage(*placeList_, helmet(op.carIndex), L::kOpponentHelmet.width,
                                           L::kOpponentHelmet.height, L::kHelmetX, rowY(op.lap.myPosition)));
  }
  playerHelmet_ = st.newImage(*placeList_, helmet(race.player().carIndex), L::kPlayerHelmet.width,
                              L::kPlayerHelmet.height, L::kHelmetX, rowY(race.player().lap.myPosition));
  for (int row = 1; row <= rows; ++row) {
    Image* flag = st.newImage(*placeList_, "images/flag.png", L::kRowFlag.width, L::kRowFlag.height,
                              L::kRowFlagX, rowY(row));
    flag->isVisible = false;
    rowFlags_.push_back(flag);
  }
  Image* target = st.newImage(layer, "images/target.png", L::kTarget.width, L::kTarget.height,
                              L::kScreenCentre.x, L::kScreenCentre.y);
  TransitionTarget fade;
  fade.alpha = 0.0f;
  fade.rotation = 500.0f;
  TransitionParams sixSeconds;
  sixSeconds.timeMs = 6000;
  ctx.platform.transitions.to(*target, fade, sixSeconds);
  getReady_ = st.newImage(layer, "images/getready.png", L::kSignalSize.width, L::kSignalSize.height,
                          L::kSignal.x, L::kSignal.y);
  go_ = st.newImage(layer, "images/go.png", L::kSignalSize.width, L::kSignalSize.height, L::kSignal.x,
                    L::kSignal.y);
  go_->isVisible = false;

  Rect* bar = st.newRect(layer, L::kScreenCentre.x, barY, L::kBar.width, L::kBar.height, colors::black);
  bar->alpha = 0.5f;
  pause_ = st.newImage(layer, "images/pause.png", L::kPauseButtonSize.width, L::kPauseButtonSize.height,
                       L::kPauseButton.x, barY + L::kPauseButton.y);
  pause_->alpha = 0.3f;
  bestLap_ = st.newText(layer, "Best Lap: 0.0", L::kLapTimesX, barY - L::kLapTimesDrop, L::kBarTextSize);
  lastLap_ = st.newText(layer, "Last Lap: 0.0", L::kLapTimesX, barY + L::kLapTimesDrop, L::kBarTextSize);
  Text* totalLabel = st.newText(layer, "Total Time:", L::kTotalTimeRight, barY - L::kBarRowDrop,
                                L::kBarTextSize, Anchor::Right);
  totalTime_ =
      st.newText(layer, "0.0", L::kTotalTimeRight, barY + L::kBarRowDrop, L::kBarTextSize, Anchor::Right);
  lap_ = st.newText(layer, "Lap: 0/" + std::to_string(laps_), L::kLapTextLeft, barY - L::kBarRowDrop,
                    L::kBarTextSize, Anchor::Left);
  // The text starts from the player's slot; later updates use the position in the lap data.
  position_ = st.newText(layer, "Position: " + std::to_string(race.player().slot), L::kLapTextLeft,
                         barY + L::kBarRowDrop, L::kBarTextSize, Anchor::Left);
  finishFlag_ = st.newImage(layer, "images/flag.png", L::kFinishFlag.width, L::kFinishFlag.height,
                            L::kSignal.x, L::kSignal.y);
  finishFlag_->isVisible = false;
  // The offset is taken from the provisional barY, so it holds for any bar height: the best lap,
  // built at 20 - 10, gets a drop of -10. The pause button is left out because it stops following
  // the bar after the finish.
  for (Node* piece :
       std::initializer_list<Node*>{bar, bestLap_, lastLap_, totalLabel, totalTime_, lap_, position_})
    bar_.push_back({piece, piece->y - barY});
  // Runs after bar_ is filled, as pieces not yet in it would keep their provisional height.
  layOut();
  screenId_ = ctx.platform.screen.addListener([this] { layOut(); });
}

RaceHud::~RaceHud() {
  // The listener captures this object, so it must not outlive it.
  ctx_.platform.screen.removeListener(screenId_);
}

// The bar hangs from the top of the visible screen, wherever the window's shape puts it.
void RaceHud::layOut() {
  const float barY = ctx_.platform.screen.origin().y + layout::kBarDrop;
  for (const BarPiece& piece : bar_) piece.node->y = barY + piece.drop;
  // Without this test a window change after the finish would bring the pause button back within
  // reach.
  if (!finished_) pause_->y = barY + layout::kPauseButton.y;
}

void RaceHud::keepCentre(Text* text, const std::string& content) {
  // Runs once per text, since the anchor is Centre afterwards. The width is that of the old
  // content, so it must be read before setText(): a left-anchored text at x 60 and 40 wide moves
  // to x 80 and stays centred there.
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

// Each call fades "get ready" one way, and its completion starts the opposite fade. The light is
// asked about only when a fade ends, so "go" can appear up to about half a second after it.
void RaceHud::blink(const std::function<bool()>& greenLightCame, bool toDim) {
  TransitionTarget step;
  step.alpha = toDim ? 0.3f : 1.0f;
  TransitionParams halfSecond;
  halfSecond.timeMs = 500;
  // the blink may come due after the race has gone (a screen opened over its fade)
  halfSecond.onComplete = [this, alive = std::weak_ptr<char>(life_), greenLightCame, toDim] {
    // The life token is tested first: countdownOver_ is a member and may not be read once the
    // display is destroyed.
    if (alive.expired() || countdownOver_) return;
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
  // Full opacity replaces the 0.3 the button was built with.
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
}  // its right edge stays where it was built

void RaceHud::updatePositions(const RaceWorld& race) {
  playerHelmet_->y = rowY(race.player().lap.myPosition);
  // Needs at least as many opponents, in the same order, as when the helmets were built.
  for (std::size_t i = 0; i < opponentHelmets_.size(); ++i)
    opponentHelmets_[i]->y = rowY(race.opponents()[i].lap.myPosition);
  keepCentre(position_, "Position: " + std::to_string(race.player().lap.myPosition));
}

void RaceHud::showRowFlag(int row) {
  // Rows count from 1; a row outside the list is ignored.
  if (row >= 1 && row <= static_cast<int>(rowFlags_.size()))
    rowFlags_[static_cast<std::size_t>(row - 1)]->isVisible = true;
}

void RaceHud::playerFinished() {
  // Set along with the move below, so that layOut() leaves the button where it is put.
  finished_ = true;
  pause_->y = layout::kOutOfReachY;  // no more pausing
  finishFlag_->isVisible = true;
  for (int row = 1; row <= static_cast<int>(rowFlags_.size()); ++row) showRowFlag(row);
}

void RaceHud::hidePlaces() {
  placeList_->isVisible = false;
  // This text lies on the layer and not in the place list's group, so hiding the group does not
  // cover it.
  position_->isVisible = false;
}

void RaceHud::buildPausePanel(Group& layer, const PausePanelActions& actions, bool soundOn, bool vibeOn,
                              int camera) {
  Stage& st = ctx_.platform.stage;
  panel_ = st.newGroup(layer);
  panel_->name = "pausepanel";
  Rect* shade = st.newRect(*panel_, layout::kScreenCentre.x, layout::kScreenCentre.y, layout::kShade.width,
                           layout::kShade.height, colors::black);
  // the shade has no handler, so a tap on it passes to what lies beneath: the pause button
  // under it resumes, and the race's controls are off while paused
  shade->alpha = 0.7f;
  const auto button = [&](const char* file, layout::Place at, std::function<void()> action) {
    Image* b =
        st.newImage(*panel_, file, layout::kPanelButton.width, layout::kPanelButton.height, at.x, at.y);
    b->onTap = [this, action](const TapEvent&) {
      // A tap counts only while the panel is shown, and an action left empty does nothing.
      if (pausePanelShown() && action) action();
    };
    return b;
  };
  button("images/butcontinue.png", layout::kContinueButton, actions.resume);
  button("images/butsoundon.png", layout::kSoundButton, actions.sound);
  // The on and off pictures share a place and an action. Only the off picture is switched later;
  // the on picture keeps its own visibility throughout.
  soundOff_ = button("images/butsoundoff.png", layout::kSoundButton, actions.sound);
  button("images/butvibeon.png", layout::kVibrationButton, actions.vibration);
  vibeOff_ = button("images/butvibeoff.png", layout::kVibrationButton, actions.vibration);
  for (int c = 1; c <= kCameraCount; ++c) {
    // The camera pictures lie on one spot with the same action, so a tap means the same whichever
    // of them receives it.
    cameras_[static_cast<std::size_t>(c - 1)] =
        button(("images/camera" + std::to_string(c) + ".png").c_str(), layout::kCameraButton, actions.camera);
  }
  button("images/butendrace.png", layout::kEndRaceButton, actions.endRace);
  setSoundOff(!soundOn);
  setVibeOff(!vibeOn);
  setCamera(camera);
  // Built hidden, so the panel appears only when showPausePanel() asks for it.
  panel_->isVisible = false;
}

void RaceHud::showPausePanel(bool shown) {
  panel_->isVisible = shown;
}
bool RaceHud::pausePanelShown() const {
  // Can be asked before the panel is built, and then answers false.
  return panel_ && panel_->isVisible;
}
void RaceHud::setSoundOff(bool off) {
  soundOff_->isVisible = off;
}
void RaceHud::setVibeOff(bool off) {
  vibeOff_->isVisible = off;
}
// Cameras count from 1, so camera 2 is picture 1 in the array; a number outside the range leaves
// every picture faint.
void RaceHud::setCamera(int camera) {
  // all three stay tappable; only the current one is seen
  for (int c = 1; c <= kCameraCount; ++c)
    cameras_[static_cast<std::size_t>(c - 1)]->alpha = c == camera ? 1.0f : 0.01f;
}

}  // namespace dh::race
