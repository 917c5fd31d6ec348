// The recovery screen "recovery", opened from the online account's screens (sign-up and the
// change of name): the player's recovery code, shown only when asked for and with the warning
// that it is the key to the account, and the way to take an account from another device onto
// this one: its code and its driver name. The code names the identity; the name goes to the
// race service as a change of name, which the service accepts only for an identity it knows
// and a name that is that account's own or nobody's, so a wrong code or a stranger's name
// changes nothing.
#include <cctype>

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
constexpr OnlineAlert kNoName{"Driver Name", "Type the driver name of the account the code is for."};
constexpr OnlineAlert kNoSuchAccount{"No Such Account", "No online account has that recovery code."};
constexpr OnlineAlert kNotItsName{
    "Not That Account's Name",
    "That driver name belongs to another account. Type the name of the account the code is for."};
constexpr std::string_view kWarning =
    "This code is the key to your online account: whoever types it in races as you. Keep it to "
    "yourself. To race as you on another device, type it in there on this screen.";

// The service's reason (shown with a capital) says it does not know the identity.
bool unknownIdentity(std::string reason) {
  for (char& c : reason) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return reason.find(protocol::kUnknownIdentity) != std::string::npos;
}

class Recovery : public OnlineScene {
 public:
  using OnlineScene::OnlineScene;

  void create(Group& view) override {
    view_ = &view;
    furniture::background(ctx, view);
    furniture::title(ctx, view, "setup");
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

  // An account from another device: its code and its driver name.
  void buildEntry() {
    label("RACE HERE AS AN ACCOUNT FROM ANOTHER DEVICE", {240, 200}, 9.5f, kGold, true);
    code_ = field(kCodeField, 170, "Recovery code");
    name_ = field(kNameField, 160, "Its driver name");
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
    code_->blur(), name_->blur();
    const auto identity = identityOfRecoveryCode(code_->text());
    const std::string name = cleanTypedName(name_->text());
    if (!identity) return alert(kNotACode);
    if (name.empty()) return alert(kNoName);
    const auto current = identityOf(ctx.profile().amount(keys::kUserID));
    if (!current || *current == *identity) return take(*identity, name);
    ctx.platform.native.showAlert(
        "Replace This Account?",
        "This device's online account (" + ctx.profile().text(keys::kUserName) +
            ") will be replaced. Keep its recovery code first if you want to come back to it.",
        {"Replace", "Cancel"}, [this, id = *identity, name](int button) {
          if (button == 1) take(id, name);
        });
  }

  // The service checks the account by its name: an accepted name is the account's from now on.
  void take(std::int64_t identity, const std::string& name) {
    setBusy(true);
    AppContext& c = ctx;
    service().changeName(
        identity, name, whileShown([this, &c, identity, name](NameChange answer, const std::string& refusal) {
          setBusy(false);
          if (answer == NameChange::Accepted) {
            Profile profile = c.profile();
            profile.set(keys::kUserID, static_cast<double>(identity));
            profile.set(keys::kUserName, name);
            profile.save();
            c.platform.native.showAlert("Account Restored",
                                        "You race online as " + name + " on this device now.", {"OK"},
                                        [this](int) { finish("multi"); });
          } else if (answer == NameChange::Taken) {
            alert(kNotItsName);
          } else if (answer == NameChange::Refused) {
            unknownIdentity(refusal) ? alert(kNoSuchAccount) : alertRefusal(refusal);
          } else {
            alert(alerts::kNameChangeFailed);
          }
        }));
  }

  void goBack() { finish(identityOf(ctx.profile().amount(keys::kUserID)) ? "multi" : "menu"); }

  void finish(const std::string& scene) {
    code_->blur(), name_->blur();
    leave(scene);
  }

  Group* view_ = nullptr;
  Group* show_ = nullptr;
  TextField* code_ = nullptr;
  TextField* name_ = nullptr;
};

const SceneRegistration registration{"recovery", [](AppContext& c) { return std::make_unique<Recovery>(c); }};

}  // namespace
}  // namespace dh::online
