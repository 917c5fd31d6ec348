// The download screen "download": fetches the race chosen in a list one second after it opens
// and goes on to the online race settings. It cannot be left by the back key.
#include "online/online_scene.hpp"
#include "platform/device/device.hpp"
#include "platform/platform.hpp"
#include "shell/furniture.hpp"

namespace dh::online {
namespace {

constexpr double kDownloadDelayMs = 1000;

class Download : public OnlineScene {
 public:
  using OnlineScene::OnlineScene;

  void create(Group& view) override {
    furniture::background(ctx, view);
    furniture::title(ctx, view, "download");
    furniture::CoinPanel coins(ctx, view);
    ctx.platform.stage.newImage(view, "images/downloading.png", 200, 60, 240, 185);
    ctx.globals.backFunc = [] {};

    // Awake from here on; the next upload's reply lets the device sleep again.
    ctx.platform.device.setKeepAwake(true);
    setBusy(true);
    after(kDownloadDelayMs, [this] { fetch(); });
  }

 private:
  void fetch() {
    const auto raceId = ctx.globals.DownloadRace;
    if (!raceId) {
      failed();
      return;
    }
    service().download(*raceId, whileShown([this](std::optional<std::vector<std::string>> values) {
      if (!values) {
        failed();
        return;
      }
      ctx.globals.OpGame = std::move(*values);
      setBusy(false);
      ctx.globals.CreateRace = false;
      leave("multiracesettings");
    }));
  }

  void failed() {
    setBusy(false);
    alert(alerts::kDownloadFailed);
    leave("multi");
  }
};

const SceneRegistration registration{"download", [](AppContext& c) { return std::make_unique<Download>(c); }};

}  // namespace
}  // namespace dh::online
