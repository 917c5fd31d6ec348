// The recovery screen "recovery", opened from the info screen and from the online account's
// screens (sign-up and the change of name): the player's recovery code, shown only when asked
// for and with the warning that it is the key to the account, and the way to take an account
// from another device onto this one by its code alone. The code is the identity; the service
// tells its holder the account's name, so nothing is created or renamed on the way, and a
// device without an account of its own never signs up to enter one.
#include "formats/protocol.hpp"
#include "online/account_screen.hpp"
#include "online/online_scene.hpp"
#include "online/protocol/names.hpp"
#include "online/protocol/recovery_code.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/native.hpp"
#include "platform/native/widgets.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/furniture.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_online.hpp"

namespace dh::online {
namespace {

constexpr Color kGold{0.96f, 0.78f, 0.30f, 1};
constexpr Color kCream{1, 0.96f, 0.86f, 1};
constexpr float kWarningWidth = 420, kWarningSize = 8.5f;
using namespace recovery_layout;

constexpr OnlineAlert kNotACode{"Recovery Code",
                                "That is not a recovery code. Check each letter and number and try again."};
constexpr OnlineAlert kNoSuchAccount{"No Such Account", "No online account has that recovery code."};
constexpr OnlineAlert kLookupFailed{
    "Network Error", "Error trying to reach the online account. Please check your connection and try again."};
constexpr std::string_view kWarning =
    "This code is the key to your online account: whoever types it in races as you. Keep it to "
    "yourself. To race as you on another device, type it in there: Information, then Recovery Code.";

class Recovery : public OnlineScene {
 public:
  using OnlineScene::OnlineScene;

  void create(Group& view) override {
    view_ = &view;
    furniture::background(ctx, view);
    // Reached from the info screen it keeps that screen's title, from the account's the driver name's.
    furniture::title(ctx, view, ctx.globals.RecoveryBack == "info" ? "info" : "setup");
    widgets::panel(stage(), view, 240, 176, 452, 150);
    buildOwnCode();
    buildEntry();
    ctx.globals.backFunc = [this] { goBack(); };
    furniture::backButton(ctx, view, [this] { goBack(); });
  }

 private:
  Stage& stage() { return ctx.platform.stage; }

  Text* label(const std::string& words, Point at, float size, Color color, bool bold = false) {
    Text* t = stage().newText(*view_, words, at.x, at.y, size, Anchor::Centre, color);
    t->setStyle({size, color, bold});
    return t;
  }

  // The code of this device's account, hidden until asked for.
  void buildOwnCode() {
    label("RECOVERY CODE", {240, 112}, 11, kGold, true);
    const auto identity = identityOf(ctx.profile().amount(keys::kUserID));
    if (!identity) {
      label("This device has no online account yet.", kCodeAt, 10, kCream);
      return;
    }
    show_ = widgets::button(stage(), *view_, "SHOW MY CODE", kCodeAt.x, kCodeAt.y, 150, 26, widgets::kButton,
                            [this, id = *identity] { showCode(id); });
    show_->name = "showcode";
  }

  void showCode(std::int64_t identity) {
    show_->isVisible = false;
    label(recoveryCode(identity), kCodeAt, 18, kCream, true)->name = "recoverycode";
    const auto lines =
        widgets::wrap(stage().textMeasure(), std::string(kWarning), kWarningSize, kWarningWidth);
    for (std::size_t i = 0; i < lines.size(); ++i)
      label(lines[i], {240, 156 + 11 * static_cast<float>(i)}, kWarningSize, kCream);
  }

  // An account from another device: its code.
  void buildEntry() {
    label("RACE HERE AS AN ACCOUNT FROM ANOTHER DEVICE", {240, 200}, 9.5f, kGold, true);
    code_ = field(kCodeField, kCodeFieldWidth, "Its recovery code");
    widgets::button(stage(), *view_, "ENTER", kEnterAt.x, kEnterAt.y, 70, 30, widgets::kButton, [this] {
      enter();
    })->name = "recoveryenter";
  }

  TextField* field(Point at, float width, const std::string& placeholder) {
    auto* f = view_->add<TextField>(stage(), ctx.platform.input, width, 30, 12, true);
    f->x = at.x, f->y = at.y;
    f->setPlaceholder(placeholder);
    f->onInput = [f](const std::string& phase, const std::string&) {
      if (phase == "submitted") f->blur();
    };
    return f;
  }

  void enter() {
    code_->blur();
    const auto identity = identityOfRecoveryCode(code_->text());
    if (!identity) return alert(kNotACode);
    const auto current = identityOf(ctx.profile().amount(keys::kUserID));
    if (!current || *current == *identity) return take(*identity);
    ctx.platform.native.showAlert(
        "Replace This Account?",
        "This device's online account (" + ctx.profile().text(keys::kUserName) +
            ") will be replaced. Keep its recovery code first if you want to come back to it.",
        {"Replace", "Cancel"}, [this, id = *identity](int button) {
          if (button == 1) take(id);
        });
  }

  // The service names the account the identity is; the device races under both from now on.
  void take(std::int64_t identity) {
    setBusy(true);
    AppContext& c = ctx;
    service().accountName(identity, whileShown([this, &c, identity](const AccountLookup& lookup) {
                            setBusy(false);
                            using Outcome = AccountLookup::Outcome;
                            if (lookup.outcome == Outcome::Found) {
                              Profile profile = c.profile();
                              profile.set(keys::kUserID, static_cast<double>(identity));
                              profile.set(keys::kUserName, lookup.name);
                              profile.save();
                              c.platform.native.showAlert(
                                  "Account Restored",
                                  "You race online as " + lookup.name + " on this device now.", {"OK"},
                                  [this](int) { finish("multi"); });
                            } else if (lookup.outcome == Outcome::Unknown) {
                              alert(kNoSuchAccount);
                            } else if (lookup.outcome == Outcome::Refused) {
                              alertRefusal(lookup.refusal);
                            } else {
                              alert(kLookupFailed);
                            }
                          }));
  }

  // Back to the screen it came from. The online mode without an account would be the sign-up,
  // which a player who came to look for a code did not ask for.
  void goBack() {
    std::string to = ctx.globals.RecoveryBack;
    if (to == "multi" && !identityOf(ctx.profile().amount(keys::kUserID))) to = "menu";
    finish(to);
  }

  void finish(const std::string& scene) {
    code_->blur();
    leave(scene);
  }

  Group* view_ = nullptr;
  Group* show_ = nullptr;
  TextField* code_ = nullptr;
};

const SceneRegistration registration{"recovery", [](AppContext& c) { return std::make_unique<Recovery>(c); }};

}  // namespace
}  // namespace dh::online
