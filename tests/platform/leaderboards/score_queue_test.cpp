// The queue of scores for the global boards: what is queued, what is sent, what is never sent
// again, and what a later run of the game still finds.
#include "platform/leaderboards/score_queue.hpp"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.hpp"

namespace dh {
namespace {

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
    EXPECT_EQ(queue.offer(offer.board, offer.score), offer.queued) << offer.board << " " << offer.score;
  EXPECT_EQ(queue.waiting(), 2u);

  const auto first = queue.takeNext();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, std::make_pair(std::string("t1"), 13900.0));  // only the best of a board goes
  const auto second = queue.takeNext();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->first, "t2");
  EXPECT_FALSE(queue.takeNext()) << "nothing is sent twice while on its way";

  EXPECT_FALSE(queue.offer("t1", 13900)) << "the score on its way";
  EXPECT_TRUE(queue.offer("t1", 13000)) << "a better lap while the last is on its way waits";
  EXPECT_FALSE(queue.takeNext()) << "one score per board on its way";
  queue.settle("t1", 13900, true);
  queue.retryLater("t2", 20000);  // offline
  EXPECT_EQ(queue.taken("t1"), 13900);
  EXPECT_FALSE(queue.offer("t1", 13900));
  EXPECT_FALSE(queue.offer("t1", 14000));

  // A later run finds what waits and what was taken.
  ScoreQueue later(files);
  EXPECT_EQ(later.waiting(), 2u);
  EXPECT_EQ(later.taken("t1"), 13900);
  std::vector<std::pair<std::string, double>> sent;
  while (auto next = later.takeNext()) sent.push_back(*next);
  EXPECT_EQ(sent, (std::vector<std::pair<std::string, double>>{{"t1", 13000}, {"t2", 20000}}));
  later.settle("t1", 13000, true);
  later.settle("t2", 20000, false);  // refused for good
  EXPECT_FALSE(later.offer("t2", 20000));
  EXPECT_TRUE(later.offer("t2", 21000)) << "a refused lap holds back only itself";
  EXPECT_EQ(ScoreQueue(files).taken("t1"), 13000);
}

}  // namespace
}  // namespace dh
