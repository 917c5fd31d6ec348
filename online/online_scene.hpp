#pragma once
// What every screen of the online mode shares: its client of the race service, the activity
// indicator while a request is under way, and replies that only reach the screen while it is
// the one shown. A reply that comes after the player has left changes nothing on the screen.
#include <memory>
#include <string>
#include <utility>

#include "online/protocol/alerts.hpp"
#include "online/protocol/race_service_client.hpp"
#include "platform/platform.hpp"
#include "shell/app_context.hpp"

namespace dh::online {

class OnlineScene : public Scene {
 public:
  using Scene::Scene;

 protected:
  RaceServiceClient& service() { return service_; }

  // The activity indicator: the screen takes no touches while it is shown.
  void setBusy(bool on);
  // Opens another scene; from now on no reply acts on this one, and its indicator goes.
  void leave(const std::string& scene);
  // Still the screen shown, not left.
  bool onScreen() const;

  // Wraps a reply handler so it runs only while this screen is shown.
  template <typename Fn>
  auto whileShown(Fn fn) {
    return [life = life(), self = this, fn = std::move(fn)](auto&&... args) {
      if (life.expired() || !self->onScreen()) return;
      fn(std::forward<decltype(args)>(args)...);
    };
  }

  void alert(const OnlineAlert& a) { showAlert(ctx.platform.native, a); }
  void alertRefusal(const std::string& reason) { showRefusal(ctx.platform.native, reason); }

 private:
  RaceServiceClient service_{ctx.platform.net, ctx.serverUrl};
  bool busy_ = false;
  bool left_ = false;
};

}  // namespace dh::online
