#include "online/account_screen.hpp"

#include "online/protocol/names.hpp"
#include "platform/native/widgets.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_online.hpp"

namespace dh::online {

using namespace account_layout;

void AccountScreen::buildScreen(Group& view) {
  view_ = &view;
  Stage& stage = ctx.platform.stage;
  furniture::background(ctx, view);
  furniture::title(ctx, view, "setup");
  furniture::CoinPanel coins(ctx, view);
  enter_ = furniture::button(ctx, view, "butenter", kEnter, [this] { enter(); });
  showEnter(false);
  stage.newImage(view, "images/updatetext.png", 400, 90, kExplanation.x, kExplanation.y);
  widgets::button(stage, view, "RECOVERY CODE", kRecovery.x, kRecovery.y, 150, 32, widgets::kButtonSecondary,
                  [this] {
                    ctx.globals.RecoveryBack = "multi";
                    goBackTo("recovery");
                  })
      ->name = "butrecovery";
}

void AccountScreen::createField(const std::string& name) {
  if (field_) return;
  field_ = view_->add<TextField>(ctx.platform.stage, ctx.platform.input, kFieldWidth, kFieldHeight,
                                 kFieldTextSize, true);
  field_->x = kField.x;
  field_->y = kField.y;
  field_->setText(name);
  field_->setPlaceholder("Your name");
  field_->onInput = [this](const std::string& phase, const std::string&) {
    // The keyboard's submit key only puts the keyboard away; Enter sends the name.
    if (phase == "submitted") field_->blur();
  };
}

void AccountScreen::removeField() {
  if (!field_) return;
  field_->blur();
  field_->removeSelf();
  field_ = nullptr;
}

void AccountScreen::showEnter(bool shown) {
  enter_->isVisible = shown;
}

void AccountScreen::goBackTo(const std::string& scene) {
  removeField();
  leave(scene);
}

// An accepted empty name is the name the sign-up proposed, which the service kept too. A
// profile from before the proposal was kept cannot know it, and keeps the name it has.
std::string AccountScreen::nameForEmpty(const Profile& profile) {
  const std::string proposed = profile.text(keys::kProposedName);
  return proposed.empty() ? profile.text(keys::kUserName) : proposed;
}

void AccountScreen::enter() {
  if (!field_ || !enter_->isVisible) return;
  field_->blur();
  const std::string stripped = cleanTypedName(field_->text());
  const auto userId = identityOf(ctx.profile().amount(keys::kUserID));
  if (!userId) {
    // No identity to rename: the service would refuse it, so nothing is sent.
    alert(alerts::kNameChangeFailed);
    return;
  }
  setBusy(true);
  AppContext& c = ctx;
  const auto life = this->life();
  service().changeName(*userId, stripped,
                       [this, &c, life, stripped](NameChange answer, const std::string& refusal) {
                         // The service holds an accepted name from now on, so the profile takes it even when
                         // the player has already left; the screen itself only acts while it is shown.
                         if (answer == NameChange::Accepted) {
                           Profile profile = c.profile();
                           profile.set(keys::kUserName, stripped.empty() ? nameForEmpty(profile) : stripped);
                           profile.save();
                         }
                         if (life.expired() || !onScreen()) return;
                         setBusy(false);
                         switch (answer) {
                           case NameChange::Accepted:
                             nameAccepted(stripped);
                             break;
                           case NameChange::Taken:
                             alert(alerts::kNameTaken);
                             break;
                           case NameChange::Refused:
                             alertRefusal(refusal);
                             break;
                           case NameChange::Failed:
                             alert(alerts::kNameChangeFailed);
                             break;
                         }
                       });
}

void AccountScreen::nameAccepted(const std::string& stripped) {
  if (field_) field_->setText(stripped);
  removeField();
  leave("multi");
}

}  // namespace dh::online
