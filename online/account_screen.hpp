#pragma once
// The two screens of the online account, sign-up ("signup") and change of name ("update"):
// a name field, the Enter button that sends the typed name, the explanation picture and the
// way to the account's recovery code ("recovery").
#include <cstdint>
#include <optional>
#include <string>

#include "online/online_scene.hpp"
#include "platform/native/native.hpp"
#include "shell/furniture.hpp"

namespace dh::online {

namespace account_layout {
inline constexpr Point kField{140, 137};
inline constexpr float kFieldWidth = 200, kFieldHeight = 45, kFieldTextSize = 17;
inline constexpr Point kEnter{350, 137};
inline constexpr Point kExplanation{240, 207};
inline constexpr Point kRecovery{372, 282};  // the recovery screen: the code, or an account from elsewhere
}  // namespace account_layout

// The recovery screen ("recovery", online/recovery.cpp): the player's code (or the button that
// shows it), then the code of an account from another device.
namespace recovery_layout {
inline constexpr Point kCodeAt{240, 136};
inline constexpr Point kCodeField{205, 226}, kEnterAt{370, 226};
inline constexpr float kCodeFieldWidth = 220;
}  // namespace recovery_layout

class AccountScreen : public OnlineScene {
 public:
  using OnlineScene::OnlineScene;

 protected:
  // Background, title, coin panel, the hidden Enter button, the explanation and Back.
  void buildScreen(Group& view);
  // The name field, holding `name`; only one exists at a time.
  void createField(const std::string& name);
  void removeField();
  void showEnter(bool shown);
  // Back and the device back key: the field goes, then the scene named.
  void goBackTo(const std::string& scene);

 private:
  void enter();
  static std::string nameForEmpty(const Profile& profile);
  void nameAccepted(const std::string& stripped);

  Group* view_ = nullptr;
  TextField* field_ = nullptr;
  Image* enter_ = nullptr;
};

}  // namespace dh::online
