/*
 * Turns the stored championship keys into one struct and writes its later changes back. Each
 * operation that changes the profile works from such a snapshot, so values read at the start stay
 * fixed while keys are overwritten. Repairing a draw and completing an event leave saving to the
 * caller, whereas the final payout saves itself.
 */
#include "modes/champ/champ_state.hpp"

#include "log/log.hpp"
#include "rules/championship_start.hpp"
#include "shell/app_context.hpp"
#include "shell/profile_keys.hpp"
#include "shell/profile_keys_champ.hpp"

namespace dh::champ {

std::string pointsKey(int car) {
  return keys::keyName(keys::kChampPoints, car);
}

Championship readChampionship(const Profile& profile) {
  Championship c;
  c.running = profile.flag(keys::kChampMode);
  c.classCode = profile.text(keys::kChampCarType);
  c.car = profile.whole(keys::kChampCar);
  c.track = profile.whole(keys::kChampTrack);
  c.heats = parseNumbers(profile.text(keys::kChampHeats));
  for (int car = 1; car <= kFieldSize; ++car)
    c.points[static_cast<size_t>(car - 1)] = profile.whole(keys::kChampPoints, car);
  c.paidOut = profile.flag(keys::kChampPayout);
  return c;
}

void repairDraw(AppContext& ctx, Profile& profile, Championship& c, std::span<const int> heat1Order) {
  // A finished championship, at track 11, has no event left to draw for, so its draw is left alone
  // even when broken.
  if (c.track < 1 || c.track > kEventCount || isValidDraw(c.heats, c.car)) return;
  const std::string broken = profile.text(keys::kChampHeats);
  const std::string draw = rules::heatDraw(ctx, c.car, heat1Order);
  log::warn("champ", keys::kChampHeats.name, " \"", broken, "\" is not a draw of the twelve cars with car ",
            c.car, " first; drawn again: \"", draw, "\"");
  profile.set(keys::kChampHeats, draw);
  // The caller's copy must follow the stored draw, or its hasEvent() would still fail.
  c.heats = parseNumbers(draw);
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
    // Totals build on the snapshot: a car with 7 points that wins its heat is stored with 10.
    profile.set(keys::kChampPoints, c.points[i] + out.awarded[i], car);
  }

  profile.set(keys::kChampHeats, rules::heatDraw(ctx, c.car));
  // After event 10 this stores 11, which hasEvent() rejects and complete() accepts, opening the
  // way to the final payout.
  profile.set(keys::kChampTrack, c.track + 1);
  profile.set(keys::kChampSession, kDrivenSession);
  return out;
}

std::optional<int> payFinalOnce(Profile& profile) {
  const Championship c = readChampionship(profile);
  if (!c.complete() || c.paidOut) return std::nullopt;
  // Rank 3, for example, pays 20,000 - 1,500 x 2 = 17,000.
  const int payout = finalPayout(rankOf(standingsOrder(c.points), c.car));
  profile.set(keys::kCoins, keys::plusCoins(profile.amount(keys::kCoins), payout));
  profile.set(keys::kChampPayout, true);
  profile.save();
  return payout;
}

}  // namespace dh::champ
