// The class and car tables checked against the game's counts here, once, rather than in every
// file that reads a class: a changed count fails to build naming the table to change.
#include "race/rules/car_classes.hpp"

#include "race/data/game_counts.hpp"

namespace dh::race {

static_assert(kCarClasses.size() == kClasses,
              "kClasses (race/data/game_counts.hpp) and the classes in race/rules/car_classes.hpp differ");
static_assert(kCarRatings.size() == kCarsPerClass,
              "kCarsPerClass (race/data/game_counts.hpp) and the cars in race/rules/car_classes.hpp differ");

}  // namespace dh::race
