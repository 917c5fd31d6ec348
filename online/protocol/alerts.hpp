#pragma once
// The fixed alerts of the online mode: a title, a message and one "OK" that only closes it.
#include <string>
#include <string_view>

#include "platform/native/native.hpp"

namespace dh::online {

struct OnlineAlert {
  std::string_view title;
  std::string_view message;
};

namespace alerts {
inline constexpr OnlineAlert kSignUpFailed{
    "Network Error", "Error trying to connect. Please check your connection and try again."};
inline constexpr OnlineAlert kNameChangeFailed{
    "Network Error", "Error trying to update username. Please check your connection and try again."};
inline constexpr OnlineAlert kNameTaken{
    "Username Taken", "The Username has already been used, please select a different Username."};
inline constexpr OnlineAlert kListFailed{"Network Error", "Error loading data, Please try again."};
inline constexpr OnlineAlert kNoRacesFound{"No Races Found",
                                           "No races found with that UserName, Please try again."};
inline constexpr OnlineAlert kDownloadFailed{
    "Network Error",
    "Error trying to download the race. Ensure you have a active data connection and try again."};
// The service turned a request away and said why (a limit, say): its reason is the message.
inline constexpr std::string_view kRefusedTitle = "Request Refused";
}  // namespace alerts

inline void showAlert(Native& native, const OnlineAlert& alert) {
  native.showAlert(std::string(alert.title), std::string(alert.message), {"OK"});
}

// The service's own one-line reason (already bounded by the reply's reader).
inline void showRefusal(Native& native, const std::string& reason) {
  native.showAlert(std::string(alerts::kRefusedTitle), reason, {"OK"});
}

}  // namespace dh::online
