#pragma once
// The challenge a player sends after an upload: friends are told to search for the player's
// name. On the desktop there is no mail or text-message composer, so the message is shown in
// the game and "Send" hands it to the system's mail or messaging program by address.
#include <string>
#include <string_view>

namespace dh {
struct AppContext;
class Group;
}  // namespace dh

namespace dh::online {

inline constexpr std::string_view kChallengeSubject = "Hey, I Challenge you on Durnholt!";

// The challenge text with the player's name and the download page address; "\n" breaks lines.
// With a race page address, a last line links to the race on the race service's web site.
std::string challengeText(std::string_view userName, std::string_view downloadPage,
                          std::string_view racePage = {});

// The web page of the player's race on a track: the race service's site finds the player's
// current race there by name and track, so the link outlives a later upload of the same track.
std::string racePageAddress(std::string_view serverUrl, std::string_view userName, int track);

// "mailto:?subject=...&body=..." and "sms:?body=...", every reserved character percent-encoded.
std::string mailAddress(std::string_view subject, std::string_view body);
std::string textMessageAddress(std::string_view body);

enum class ChallengeBy { Mail, TextMessage };

// A modal panel over the screen with the message as it will be sent, "Send" (opens the address
// through the device) and "Close".
void showChallenge(AppContext& ctx, Group& parent, ChallengeBy by, const std::string& userName);

}  // namespace dh::online
