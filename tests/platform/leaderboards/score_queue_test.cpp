// The queue of scores for the global boards: what is queued with its race, what is sent, what
// is never sent again, what a later run of the game still finds, and what it makes of the
// queue of an older game (laps without their race).
#include "platform/leaderboards/score_queue.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"

namespace dh {
namespace {

// A race's fields as the submission carries them (form-encoded, one token), one per lap here.
std::string raceOf(double score) {
  return "cartype=4&kart=7&inputs=AAE" + std::to_string(static_cast<long>(score)) + "%2B%2F";
}

TEST(ScoreQueue, QueuesOnlyBetterLapsAndSendsEachOnce) {
  test::TempFolder folder;
  Files files(folder.path(), folder.path() / "tmp");
  ScoreQueue queue(files);
  struct Offer {
    const char* board;
    double score;
    bool queued;
  };
  const Offer offers[] = {
      {"t1", 60001, false}, {"t1", 600001, false}, {"t1", 0, false},  // placeholders and nonsense
      {"t1", 14500, true},  {"t1", 14500, false},  {"t1", 15000, false},
      {"t1", 13900, true},  {"t2", 20000, true},
  };
  for (const auto& offer : offers)
    EXPECT_EQ(queue.offer(offer.board, offer.score, raceOf(offer.score)), offer.queued)
        << offer.board << " " << offer.score;
  EXPECT_FALSE(queue.offer("t3", 10000, "")) << "a lap without its race cannot reach the board";
  EXPECT_EQ(queue.waiting(), 2u);

  const auto first = queue.takeNext();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->board, "t1");  // only the best of a board goes, with its own race
  EXPECT_EQ(first->score, 13900);
  EXPECT_EQ(first->race, raceOf(13900));
  const auto second = queue.takeNext();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->board, "t2");
  EXPECT_FALSE(queue.takeNext()) << "nothing is sent twice while on its way";

  EXPECT_FALSE(queue.offer("t1", 13900, raceOf(13900))) << "the score on its way";
  EXPECT_TRUE(queue.offer("t1", 13000, raceOf(13000))) << "a better lap while the last is on its way waits";
  EXPECT_FALSE(queue.takeNext()) << "one score per board on its way";
  queue.settle("t1", 13900, true);
  queue.retryLater("t2", 20000);  // offline
  EXPECT_EQ(queue.taken("t1"), 13900);
  EXPECT_FALSE(queue.offer("t1", 13900, raceOf(13900)));
  EXPECT_FALSE(queue.offer("t1", 14000, raceOf(14000)));

  // A later run finds what waits and what was taken.
  ScoreQueue later(files);
  EXPECT_EQ(later.waiting(), 2u);
  EXPECT_EQ(later.taken("t1"), 13900);
  std::vector<std::pair<std::string, double>> sent;
  while (auto next = later.takeNext()) {
    EXPECT_EQ(next->race, raceOf(next->score)) << "each lap waits with its race";
    sent.emplace_back(next->board, next->score);
  }
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, double>>{{"t1", 13000}, {"t2", 20000}}));
  later.settle("t1", 13000, true);
  later.settle("t2", 20000, false);  // refused for good
  EXPECT_FALSE(later.offer("t2", 20000, raceOf(20000)));
  EXPECT_TRUE(later.offer("t2", 21000, raceOf(21000))) << "a refused lap holds back only itself";
  EXPECT_EQ(ScoreQueue(files).taken("t1"), 13000);
}

TEST(ScoreQueue, AnOlderGamesQueueKeepsOnlyWhatStillHolds) {
  test::TempFolder folder;
  Files files(folder.path(), folder.path() / "tmp");
  // An older game's file: laps waiting without their race, laps the service took without one
  // (it no longer keeps them), a lap it refused.
  ASSERT_TRUE(files.writeText(ScoreQueue::kFile, Folder::Documents,
                              "waiting t1 14500\ntaken t2 20000\nrefused t3 9000\n"));
  ScoreQueue queue(files);
  EXPECT_EQ(queue.waiting(), 0u) << "a lap without its race is not sent";
  EXPECT_FALSE(queue.takeNext());
  EXPECT_FALSE(queue.taken("t2")) << "the service took that lap off its board";
  EXPECT_TRUE(queue.offer("t2", 21000, raceOf(21000))) << "so a slower lap with its race goes";
  EXPECT_FALSE(queue.offer("t3", 9000, raceOf(9000))) << "a refused lap stays refused";
  EXPECT_TRUE(queue.offer("t1", 15000, raceOf(15000)));
  EXPECT_EQ(*files.readText(ScoreQueue::kFile, Folder::Documents),
            "lap t1 15000 " + raceOf(15000) + "\nlap t2 21000 " + raceOf(21000) + "\nrefused t3 9000\n");
}

}  // namespace
}  // namespace dh
