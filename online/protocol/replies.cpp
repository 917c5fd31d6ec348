#include "online/protocol/replies.hpp"

#include "formats/numbers.hpp"
#include "formats/protocol.hpp"
#include "formats/recording.hpp"
#include "formats/split.hpp"
#include "online/protocol/names.hpp"

namespace dh::online {
namespace {

// A list entry carries the race as it was uploaded: its values lie in the upload's ranges.
std::optional<int> wholeIn(std::string_view text, const protocol::Field& uploaded) {
  const auto n = format::parseWhole(text);
  if (!n || *n < uploaded.low || *n > uploaded.high) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<ListedRace> readEntry(const format::RaceListEntry& e) {
  namespace upload = protocol::upload;
  const auto raceId = format::parseWhole(e.raceId);
  const auto track = wholeIn(e.track, upload::kTrack);
  const auto car = wholeIn(e.car, upload::kKart);
  const auto side = wholeIn(e.startSide, upload::kStartSide);
  const auto total = format::parseWhole(e.total);
  const auto carType = wholeIn(e.carType, upload::kCarType);
  if (!raceId || *raceId < 0 || *raceId > protocol::kLargestIdentity || !track || !car || !side || !total ||
      *total < 1 || !carType)
    return std::nullopt;
  ListedRace race;
  race.raceId = static_cast<double>(*raceId);
  race.track = *track;
  race.text = boundedText(e.text, kMaxShownText);
  race.car = *car;
  race.startSide = *side;
  race.userName = boundedText(e.userName, kMaxShownName);
  race.total = static_cast<long>(*total);
  race.carType = *carType;
  race.carNumber = format::parseDecimal(e.carNumber).value_or(0);
  return race;
}

}  // namespace

std::optional<SignUpReply> readSignUpReply(std::string_view body) {
  const auto pieces = format::splitit(body, ',');
  if (pieces.size() != 2 || pieces[1].empty()) return std::nullopt;
  const auto id = format::parseWhole(pieces[0]);
  if (!id || *id < 1 || *id > protocol::kLargestIdentity) return std::nullopt;
  // the proposed name is kept and shown like a typed one, so it is cleaned the same way; a
  // proposal of nothing the game could show is no sign-up it can use
  std::string name = cleanTypedName(pieces[1]);
  if (name.empty()) return std::nullopt;
  return SignUpReply{*id, std::move(name)};
}

std::optional<std::string> readAccountNameReply(std::string_view body) {
  std::string name = cleanTypedName(body);
  if (name.empty()) return std::nullopt;
  return name;
}

bool nameAccepted(std::string_view body) {
  return body == protocol::kNameAccepted;
}

ListReply readListReply(std::string_view body) {
  ListReply reply;
  const format::RaceListReply parsed = format::parseRaceList(body);
  if (parsed.nothingFound) {
    reply.outcome = ListOutcome::NothingFound;
    return reply;
  }
  if (parsed.entries.empty()) return reply;  // an empty reply is no list
  for (const auto& entry : parsed.entries) {
    auto race = readEntry(entry);
    if (!race) return ListReply{};
    reply.races.push_back(std::move(*race));
  }
  reply.total = reply.races.back().total;
  reply.outcome = ListOutcome::Races;
  return reply;
}

std::optional<std::vector<std::string>> readDownloadReply(std::string_view body) {
  if (!format::parseRecording(body, kMaxReplaySamples).ok()) return std::nullopt;
  return format::splitit(body, ',');
}

bool uploadStored(std::string_view body) {
  const auto ok = protocol::kStored;
  return body == ok || (body.starts_with(ok) && body.substr(ok.size()).starts_with(' '));
}

}  // namespace dh::online

namespace dh::online {
namespace {

using protocol::kRefusal;

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t sequenceLength(unsigned char lead) {
  return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

}  // namespace

std::string boundedText(std::string_view text, std::size_t maxChars) {
  std::size_t end = 0;        // where the characters looked at so far end
  std::size_t lastStart = 0;  // where the last of them starts
  for (std::size_t chars = 0; end < text.size() && chars < maxChars; ++chars) {
    lastStart = end;
    end += sequenceLength(static_cast<unsigned char>(text[end]));
  }
  if (end >= text.size()) return std::string(text);
  return std::string(text.substr(0, lastStart)) + "...";
}

std::optional<std::string> refusalReason(std::string_view body) {
  if (!body.starts_with(kRefusal)) return std::nullopt;
  // Only the first line of at most a bounded prefix is looked at.
  std::string_view rest = body.substr(kRefusal.size(), kMaxShownReason * 4 + 8);
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  std::string reason;
  for (const char c : rest)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) reason += c;
  while (!reason.empty() && reason.back() == ' ') reason.pop_back();
  if (reason.empty()) return std::nullopt;
  if (reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
  return boundedText(reason, kMaxShownReason);
}

bool uploadMayPassLater(std::string_view body) {
  const auto reason = body.substr(std::min(body.size(), kRefusal.size()));
  return body.starts_with(kRefusal) && !reason.starts_with(protocol::kUploadRefused) &&
         !reason.starts_with(protocol::kUnknownIdentity);
}

}  // namespace dh::online
