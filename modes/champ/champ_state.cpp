#include "modes/champ/champ_state.hpp"

#include <cmath>

#include "shell/app_context.hpp"

namespace dh::champ {
namespace {

// A whole number lo..hi from the profile, or the fallback when absent or out of range.
int wholeInRange(const Profile& profile, const std::string& key, int lo, int hi, int fallback) {
  const std::optional<double> v = profile.number(key);
  if (!v || std::isnan(*v) || *v < lo || *v > hi) return fallback;
  return static_cast<int>(*v);
}

}  // namespace

std::string pointsKey(int car) {
  return "ChampPoints" + std::to_string(car);
}

Championship readChampionship(const Profile& profile) {
  Championship c;
  c.running = profile.flag("ChampMode", false);
  c.classCode = profile.text("ChampCarType").value_or("");
  c.car = wholeInRange(profile, "ChampCar", 1, kFieldSize, 1);
  c.track = wholeInRange(profile, "ChampTrack", 1, kCompleteTrack, 1);
  c.heats = parseNumbers(profile.text("ChampHeats").value_or(""));
  for (int car = 1; car <= kFieldSize; ++car)
    c.points[static_cast<size_t>(car - 1)] = static_cast<int>(profile.number(pointsKey(car), 0));
  c.paidOut = profile.flag("ChampPayout", false);
  return c;
}

std::optional<EventOutcome> completeEvent(AppContext& ctx, std::span<const int> heat1Order) {
  Profile profile = ctx.profile();
  const Championship c = readChampionship(profile);
  if (!c.hasEvent()) return std::nullopt;

  EventOutcome out;
  out.track = c.track;
  out.heat1.assign(heat1Order.begin(), heat1Order.end());
  out.simulated = decideHeats(c.heats, [&ctx](int lo, int hi) { return ctx.randomInt(lo, hi); });

  addHeatPoints(out.awarded, heat1Order);
  addHeatPoints(out.awarded, out.simulated.heat2);
  addHeatPoints(out.awarded, out.simulated.heat3);
  for (int car = 1; car <= kFieldSize; ++car) {
    const auto i = static_cast<size_t>(car - 1);
    profile.setNumber(pointsKey(car), c.points[i] + out.awarded[i]);
  }

  profile.setText("ChampHeats", modes::heatDraw(ctx, c.car));
  profile.setNumber("ChampTrack", c.track + 1);
  profile.setNumber("ChampSession", kDrivenSession);
  return out;
}

std::optional<int> payFinalOnce(Profile& profile) {
  const Championship c = readChampionship(profile);
  if (!c.complete() || c.paidOut) return std::nullopt;
  const int payout = finalPayout(rankOf(standingsOrder(c.points), c.car));
  profile.setNumber("Coins", profile.number("Coins", 0) + payout);
  profile.setFlag("ChampPayout", true);
  profile.save();
  return payout;
}

}  // namespace dh::champ
