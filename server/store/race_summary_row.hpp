#pragma once
// A race summary read from a row of any store's query. Every query that lists races selects
// the same columns in the same order:
//   r.id, r.track, r.laps, r.timer_cs, r.car, r.car_type, r.car_number, r.start_side, u.name,
//   r.driven
// `integer(column)` and `text(column)` read the row at hand (an SQLite statement on its row, a
// row of a PostgreSQL result).
#include <concepts>
#include <cstdint>
#include <string>

#include "server/store/race_store.hpp"

namespace dh::server {

template <class Integer, class Text>
requires std::invocable<Integer, int> && std::invocable<Text, int> RaceSummary
raceSummaryFromRow(Integer integer, Text text) {
  RaceSummary race;
  race.id = integer(0);
  race.track = static_cast<int>(integer(1));
  race.laps = static_cast<int>(integer(2));
  race.timerHundredths = integer(3);
  race.car = static_cast<int>(integer(4));
  race.carType = static_cast<int>(integer(5));
  race.carNumber = static_cast<int>(integer(6));
  race.startSide = static_cast<int>(integer(7));
  race.userName = text(8);
  race.driven = integer(9) != 0;
  return race;
}

}  // namespace dh::server
