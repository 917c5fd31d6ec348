// The change-name screen "update", opened from the online hub: the name field holds the
// player's name at once, and Enter asks the race service for the new one.
#include "online/account_screen.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_online.hpp"

namespace dh::online {
namespace {

class Update : public AccountScreen {
 public:
  using AccountScreen::AccountScreen;

  void create(Group& view) override {
    buildScreen(view);
    ctx.globals.backFunc = [this] { goBackTo("multi"); };
    furniture::button(ctx, view, "butback", furniture::kBackPosition, [this] { goBackTo("multi"); });
    createField(ctx.profile().text(keys::kUserName));
    showEnter(true);
  }
};

const SceneRegistration registration{"update", [](AppContext& c) { return std::make_unique<Update>(c); }};

}  // namespace
}  // namespace dh::online
