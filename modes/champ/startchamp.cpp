// The championship start screen "startchamp": a new championship (asking first when one is
// running) or the one under way, resumed where it was left.
#include "modes/champ/champ_layout.hpp"
#include "modes/champ/champ_state.hpp"
#include "platform/native/native.hpp"
#include "platform/platform.hpp"
#include "shell/app_context.hpp"
#include "shell/furniture.hpp"

namespace dh {
namespace {

using namespace champ::layout;

class StartChamp : public Scene {
 public:
  using Scene::Scene;

  void create(Group& view) override {
    const champ::Championship championship = champ::readChampionship(ctx.profile());
    running_ = championship.running;
    complete_ = championship.complete();

    furniture::background(ctx, view);
    furniture::title(ctx, view, "champ");
    coins_ = std::make_unique<furniture::CoinPanel>(ctx, view);

    furniture::button(
        ctx, view, "butchamp1", kNewChampionship, [this] { newChampionship(); }, kWideButtonWidth,
        furniture::kButtonHeight);
    Image* resume = furniture::button(
        ctx, view, "butchamp2", kContinueChampionship, [this] { resumeChampionship(); }, kWideButtonWidth,
        furniture::kButtonHeight);
    // Nothing to resume yet: shown faded, and a tap on it does nothing.
    if (!running_) resume->alpha = kUnavailableAlpha;

    furniture::backButton(ctx, view, [this] { ctx.gotoScene("menu"); });
  }

 private:
  void newChampionship() {
    if (!running_) {
      ctx.gotoScene("selectcar");
      return;
    }
    // The alert changes nothing: the running championship is overwritten only when a car is
    // confirmed on the car selection, so backing out of it keeps the old one.
    AppContext& c = ctx;
    ctx.platform.native.showAlert("Overwrite previous game?",
                                  "You currently have a championship running. Would you like to overwrite "
                                  "and start a new championship?",
                                  {"Yes", "Cancel"}, [&c](int button) {
                                    if (button == 1) c.gotoScene("selectcar");
                                  });
  }

  void resumeChampionship() {
    if (!running_) return;
    ctx.gotoScene(complete_ ? "champfinal" : "champstart");
  }

  bool running_ = false;
  bool complete_ = false;
  std::unique_ptr<furniture::CoinPanel> coins_;
};

const SceneRegistration registration{"startchamp",
                                     [](AppContext& c) { return std::make_unique<StartChamp>(c); }};

}  // namespace
}  // namespace dh
