/*
 * Builds the message that challenges a friend to a race and shows it in a modal panel over the
 * current screen. showChallenge composes one text from the player's name, the download page and
 * the race page link, then uses it twice: wrapped for the panel, and percent-encoded into the mail
 * or text-message address that Send opens. The string builders keep no state, and the panel lives
 * in its own layer, which either button removes.
 */
#include "online/challenge.hpp"

#include "build_settings.hpp"
#include "formats/form.hpp"
#include "online/ui/text_helpers.hpp"
#include "platform/device/device.hpp"
#include "platform/native/widgets.hpp"
#include "platform/platform.hpp"
#include "platform/store/key_value_store.hpp"
#include "shell/app_context.hpp"
#include "shell/profile.hpp"
#include "shell/profile_keys_tracks.hpp"

namespace dh::online {
namespace {

// Percent-encoding for an address: the form encoding writes a space as "+", which an address
// would keep as a plus, so spaces become "%20" (a real "+" is already "%2B").
std::string addressEncode(std::string_view text) {
  std::string out;
  for (char c : format::formEncodeComponent(text)) {
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

constexpr float kPanelWidth = 400, kPanelHeight = 240;
constexpr float kTextSize = 11;

}  // namespace

std::string challengeText(std::string_view userName, std::string_view downloadPage,
                          std::string_view racePage) {
  std::string text =
      "I've uploaded a race on 'Durnholt'. \nThink you can beat me? Simply search for my Username (";
  text += userName;
  text +=
      ") when searching for races in online mode. \nDon't have the 'Durnholt' game? download it now for IOS "
      "or Android ";
  text += downloadPage;
  if (!racePage.empty()) {
    text += " \nWatch my race: ";
    text += racePage;
  }
  return text;
}

std::string racePageAddress(std::string_view serverUrl, std::string_view userName, int track) {
  // Trailing slashes go first, so a server address ending in "//" still gives a single slash
  // before "race".
  std::string_view base = serverUrl;
  while (base.ends_with('/')) base.remove_suffix(1);
  // A space in the name stays "+" here, as a query allows. When the link goes into a message body,
  // addressEncode turns that plus into "%2B" and the "&" into "%26", so neither is taken for part
  // of the outer address.
  return std::string(base) + "/race?name=" + format::formEncodeComponent(userName) +
         "&track=" + std::to_string(track);
}

std::string mailAddress(std::string_view subject, std::string_view body) {
  return "mailto:?subject=" + addressEncode(subject) + "&body=" + addressEncode(body);
}

std::string textMessageAddress(std::string_view body) {
  return "sms:?body=" + addressEncode(body);
}

void showChallenge(AppContext& ctx, Group& parent, ChallengeBy by, const std::string& userName) {
  Stage& stage = ctx.platform.stage;
  const int track = static_cast<int>(ctx.profile().whole(keys::kTrackID));
  const std::string text =
      challengeText(userName, settings::downloadUrl, racePageAddress(ctx.serverUrl, userName, track));
  Group* layer = stage.newGroup(parent);
  layer->name = "challenge";
  widgets::modalShade(stage, *layer, 0.55f);
  widgets::panel(stage, *layer, 240, 160, kPanelWidth, kPanelHeight);

  const bool mail = by == ChallengeBy::Mail;
  // The panel's top edge is 160 - 120 = 40, which puts the heading at 62 and the first message
  // line at 88.
  float y = 160 - kPanelHeight / 2 + 22;
  stage.newText(*layer, mail ? std::string(kChallengeSubject) : "Text message", 240, y, 14, Anchor::Centre,
                widgets::kPanelEdge);
  y += 26;
  // Each paragraph of the message wrapped to the panel, as the friend will read it.
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    const std::string paragraph =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The wrap width of 360 leaves a margin of 20 on both sides, matching the left edge at 60.
    for (const auto& line : widgets::wrap(stage.textMeasure(), paragraph, kTextSize, kPanelWidth - 40)) {
      stage.newText(*layer, line, 240 - kPanelWidth / 2 + 20, y, kTextSize, Anchor::Left);
      y += kTextSize * 1.45f;
    }
    // The last paragraph has no line break after it, so the loop can end only once that paragraph
    // is drawn.
    if (end == std::string::npos) break;
    start = end + 1;
    y += 4;
  }

  const std::string address = mail ? mailAddress(kChallengeSubject, text) : textMessageAddress(text);
  const float buttonsY = 160 + kPanelHeight / 2 - 30;
  AppContext& c = ctx;
  // The handler runs after this function has returned, so it holds its own copy of the address.
  widgets::button(stage, *layer, "Send", 170, buttonsY, 110, 34, widgets::kButton, [&c, layer, address] {
    c.platform.device.openUrl(address);
    layer->removeSelf();
  });
  widgets::button(stage, *layer, "Close", 310, buttonsY, 110, 34, widgets::kButtonSecondary,
                  [layer] { layer->removeSelf(); });
}

}  // namespace dh::online
