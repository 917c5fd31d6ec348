#include "online/protocol/replies.hpp"

#include "online/format/numbers.hpp"
#include "online/format/recording.hpp"
#include "online/format/split.hpp"
#include "online/protocol/names.hpp"

namespace dh::online {
namespace {

std::optional<int> wholeIn(std::string_view text, int lo, int hi) {
  const auto n = format::parseWhole(text);
  if (!n || *n < lo || *n > hi) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<ListedRace> readEntry(const format::RaceListEntry& e) {
  const auto raceId = format::parseWhole(e.raceId);
  const auto track = wholeIn(e.track, 1, 10);
  const auto car = wholeIn(e.car, 1, 12);
  const auto side = wholeIn(e.startSide, 1, 2);
  const auto total = format::parseWhole(e.total);
  const auto carType = wholeIn(e.carType, 1, 4);
  if (!raceId || *raceId < 0 || *raceId > kLargestIdentity || !track || !car || !side || !total ||
      *total < 1 || !carType)
    return std::nullopt;
  ListedRace race;
  race.raceId = static_cast<double>(*raceId);
  race.track = *track;
  race.text = e.text;
  race.car = *car;
  race.startSide = *side;
  race.userName = e.userName;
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
  if (!id || *id < 1 || *id > kLargestIdentity) return std::nullopt;
  return SignUpReply{*id, pieces[1]};
}

bool nameAccepted(std::string_view body) {
  return body == "0";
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
  return body == "ok" || body.starts_with("ok ");
}

}  // namespace dh::online
