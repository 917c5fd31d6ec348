// The sign-up screen "signup": asks the race service for an online identity as soon as it
// opens, then offers the proposed name for the player to keep or change.
#include "online/account_screen.hpp"
#include "online/protocol/names.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_online.hpp"

namespace dh::online {
namespace {

class SignUp : public AccountScreen {
 public:
  using AccountScreen::AccountScreen;

  void create(Group& view) override {
    Profile profile = ctx.profile();
    const double userId = profile.amount(keys::kUserID);
    buildScreen(view);
    ctx.globals.backFunc = [this] { goBackTo("menu"); };
    furniture::button(ctx, view, "butback", furniture::kBackPosition, [this] { goBackTo("menu"); });

    if (identityOf(userId)) {
      // A player who already has an identity keeps it: signing up again would leave their
      // uploaded races with an identity they no longer hold. They may still change the name.
      offerName(profile.text(keys::kUserName));
      return;
    }
    signUp();
  }

 private:
  void signUp() {
    setBusy(true);
    AppContext& c = ctx;
    const auto life = this->life();
    service().signUp(0, [this, &c, life](std::optional<SignUpReply> reply, const std::string& refusal) {
      // The identity is the player's from the moment it arrives, even when they have left.
      if (reply) {
        Profile profile = c.profile();
        profile.set(keys::kUserID, static_cast<double>(reply->userId));
        profile.set(keys::kUserName, reply->userName);
        profile.set(keys::kProposedName, reply->userName);
        profile.save();
      }
      if (life.expired() || !onScreen()) return;
      if (!reply) {
        setBusy(false);
        if (refusal.empty())
          alert(alerts::kSignUpFailed);
        else
          alertRefusal(refusal);
        leave("menu");
        return;
      }
      offerName(reply->userName);
      setBusy(false);
    });
  }

  void offerName(const std::string& name) {
    showEnter(true);
    createField(name);
  }
};

const SceneRegistration registration{"signup", [](AppContext& c) { return std::make_unique<SignUp>(c); }};

}  // namespace
}  // namespace dh::online
