// The upload screen "upload": sends the race just run to the race service, unless it is over
// the time limit (then the time limit screen) or the player has no online identity yet (then
// the sign-up). It cannot be left by the back key.
#include <algorithm>

#include "online/multiresults.hpp"
#include "online/online_scene.hpp"
#include "online/protocol/names.hpp"
#include "platform/device/device.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_cars.hpp"
#include "shell/profile_keys_online.hpp"
#include "shell/profile_keys_tracks.hpp"
#include "shell/unpaid_race.hpp"

namespace dh::online {
namespace {

constexpr double kShowMs = 500;

class Upload : public OnlineScene {
 public:
  using OnlineScene::OnlineScene;

  void create(Group& view) override {
    ctx.playSound(SharedSound::MenuMusic, 2);
    furniture::background(ctx, view);
    furniture::title(ctx, view, "upload");
    furniture::CoinPanel coins(ctx, view);
    ctx.globals.backFunc = [] {};

    ctx.globals.UploadRefusal.reset();  // whatever the last upload met
    const auto finalTime = ctx.globals.FinalTime;
    if (finalTime && *finalTime > kUploadTimeLimit) {
      after(kShowMs, [this] { leave("300rule"); });
      return;
    }
    ctx.platform.stage.newImage(view, "images/uploading.png", 200, 60, 240, 185);
    if (!finalTime) {
      // No race has been run: there is nothing to send.
      after(kShowMs, [this] { leave("uploaderror"); });
      return;
    }
    const auto userId = identityOf(ctx.profile().amount(keys::kUserID));
    if (!userId) {
      after(kShowMs, [this] { leave("signup"); });
      return;
    }
    send(*userId, *finalTime);
  }

 private:
  void send(std::int64_t userId, double finalTime) {
    Profile profile = ctx.profile();
    const int track = std::clamp(profile.whole(keys::kTrackID), 1, 10);
    UploadFields fields;
    fields.userId = userId;
    fields.track = track;
    fields.car = profile.whole(keys::kMultiCar);
    fields.finalTime = finalTime;
    fields.sideId = ctx.globals.SideID.value_or(1);
    fields.carType = profile.whole(keys::kMultiCarType);
    fields.carNumber = profile.whole(keys::kCarNumber);

    setBusy(true);
    ctx.platform.device.setKeepAwake(true);
    uploadBinary(ctx.platform.files, protocol::kRecordingFile, service(), std::move(fields),
                 whileShown([this, track, finalTime](const UploadOutcome& outcome) {
                   setBusy(false);
                   ctx.platform.device.setKeepAwake(false);
                   if (!outcome.stored) {
                     if (!outcome.refusal.empty())
                       ctx.globals.UploadRefusal = Globals::Refusal{outcome.refusal, outcome.mayPassLater};
                     leave("uploaderror");
                     return;
                   }
                   // The service keeps the race now: the upload is owed from this save on.
                   const Globals& g = ctx.globals;
                   Profile p = ctx.profile();
                   p.set(keys::kTotalTime, finalTime, track);
                   markUnpaid(p, {"uploadcomplete", g.CarTyper, g.NewBestLap.value_or(false),
                                  g.CreateRace.value_or(false)});
                   p.save();
                   leave("uploadcomplete");
                 }));
  }
};

const SceneRegistration registration{"upload", [](AppContext& c) { return std::make_unique<Upload>(c); }};

}  // namespace
}  // namespace dh::online
