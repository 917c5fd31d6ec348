#pragma once
// What the race settings and results screens of every mode share. Reuse these rather than
// writing them again:
//
// - class_codes.hpp: kClassCodes, classForCode(code) / classForIndex(i) (unknown = sprint
//   cars) with its class index and imagePrefix; carImage(code, car) -> "images/sprint7.png".
// - place_words.hpp: placeWord(3) -> "3rd", placeWord(11) -> "11th".
// - race_rewards.hpp: raceReward(splitit(result, ","), playerCar, newBestLap, difficulty)
//   -> place, entries, placePayout, fastestLapBonus, difficultyBonus, total();
//   difficultyName(d).
// - coin_countup.hpp: RewardLine (label over amount and coin) and CoinCountUp (start, stop,
//   finished): the paid coins run into the coin panel 100 a frame; pay and save first.
// - upgrade_purchase.hpp: UpgradeRows(ctx, view, coinPanel, engineRowCentre): clears both
//   upgrades on entry and sells each once per visit for 5,000 coins.
// - laps_control.hpp: LapsControl(ctx, view, {key, labelImage, centre}): laps 3 to 30,
//   stored and saved on every tap.
// - championship_start.hpp: writeChampionshipStart(ctx, car, code) and heatDraw(ctx, car).
#include "modes/common/championship_start.hpp"
#include "modes/common/class_codes.hpp"
#include "modes/common/coin_countup.hpp"
#include "modes/common/laps_control.hpp"
#include "modes/common/place_words.hpp"
#include "modes/common/race_rewards.hpp"
#include "modes/common/upgrade_purchase.hpp"
