// The profile must survive the game being killed at any moment, also in the middle of a save.
// A child process saves in a loop and is killed with SIGKILL at random moments; after each
// kill the profile must open and hold exactly the values of one whole save, never older than
// the last save the child saw succeed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/store/key_value_store.hpp"
#include "tests/support/temp_folder.hpp"

namespace dh {
namespace {

using test::TempFolder;

constexpr int kRewrittenKeys = 500;

std::string textFor(double generation, int key) {
  std::string text = std::to_string(static_cast<long long>(generation)) + "/" + std::to_string(key) + "/";
  text.resize(160, static_cast<char>('a' + key % 26));
  return text;
}

double numberOf(const KeyValueBox& box, std::string_view key) {
  std::optional<StoreValue> value = box.get(key);
  return value && std::holds_alternative<double>(*value) ? std::get<double>(*value) : 0.0;
}

// Each save rewrites every key for the next generation, sets a flag that flips, and adds one
// key that stays: "Saved<n>" for every generation n saved so far.
[[noreturn]] void saveForever(const std::filesystem::path& folder, int acknowledgements) {
  KeyValueStore store(folder);
  KeyValueBox& box = store.open("scores");
  double generation = numberOf(box, "Generation");
  for (int i = 0; i < 200000; ++i) {
    generation += 1;
    box.set("Generation", generation);
    for (int key = 0; key < kRewrittenKeys; ++key)
      box.set("Key" + std::to_string(key), textFor(generation, key));
    box.set("Odd", static_cast<long long>(generation) % 2 == 1);
    box.set("Saved" + std::to_string(static_cast<long long>(generation)), generation);
    if (!box.save()) ::_exit(3);
    if (::write(acknowledgements, &generation, sizeof generation) != sizeof generation) ::_exit(4);
  }
  ::_exit(0);
}

// Checks that the box holds exactly what the save of `generation` wrote.
void expectWholeSave(const KeyValueBox& box, double generation) {
  if (generation == 0) {
    EXPECT_TRUE(box.keys().empty()) << "killed before its first save, yet the box holds values";
    return;
  }
  ASSERT_EQ(box.keys().size(), static_cast<size_t>(kRewrittenKeys + 2 + generation))
      << "generation " << generation;
  for (int key = 0; key < kRewrittenKeys; ++key) {
    std::optional<StoreValue> value = box.get("Key" + std::to_string(key));
    ASSERT_TRUE(value && std::holds_alternative<std::string>(*value)) << key;
    ASSERT_EQ(std::get<std::string>(*value), textFor(generation, key)) << "a key from another save";
  }
  EXPECT_EQ(box.get("Odd"), std::optional<StoreValue>(static_cast<long long>(generation) % 2 == 1));
  for (long long n = 1; n <= generation; ++n) {
    ASSERT_EQ(numberOf(box, "Saved" + std::to_string(n)), static_cast<double>(n)) << "lost an earlier save";
  }
}

TEST(KeyValueStoreDurability, KilledWhileSavingKeepsOneWholeSave) {
  TempFolder dir;
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> delayMicros(0, 25000);
  double verified = 0;  // generation found on disk after the previous kill
  int cutOffMidSave = 0;
  constexpr int kKills = 60;
  for (int round = 0; round < kKills; ++round) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      saveForever(dir.path(), pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    double acknowledged = verified;
    double generation = 0;
    // Every other round the child is first let through one whole save, so kills land deep in
    // the save loop however slow the machine; the other rounds may also cut off the opening.
    if (round % 2 == 1) {
      pollfd ready{pipeEnds[0], POLLIN, 0};
      ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "the child made no save in 20 s";
      ASSERT_EQ(::read(pipeEnds[0], &generation, sizeof generation), static_cast<ssize_t>(sizeof generation));
      acknowledged = generation;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself with " << WEXITSTATUS(status);

    while (::read(pipeEnds[0], &generation, sizeof generation) == sizeof generation)
      acknowledged = generation;
    ::close(pipeEnds[0]);
    cutOffMidSave += std::filesystem::exists(dir.path() / "scores.db-journal");

    KeyValueStore store(dir.path());
    testing::internal::CaptureStderr();
    KeyValueBox& box = store.open("scores");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "") << "round " << round;
    double onDisk = numberOf(box, "Generation");
    // The save in progress at the kill may or may not have reached the disk; nothing older may be lost.
    ASSERT_TRUE(onDisk == acknowledged || onDisk == acknowledged + 1)
        << "round " << round << ": on disk " << onDisk << ", last acknowledged " << acknowledged;
    expectWholeSave(box, onDisk);
    if (HasFatalFailure()) return;
    verified = onDisk;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  }
  EXPECT_GE(verified, kKills / 2) << "at least the rounds that waited for a save";
  // Proof that the kills did land inside saves, not only between them.
  EXPECT_GT(cutOffMidSave, 0) << "no kill interrupted a save";
  RecordProperty("saves", static_cast<int>(verified));
  RecordProperty("cutOffMidSave", cutOffMidSave);
}

// A save that cannot be written (here: the file size limit is reached, as on a full disk)
// reports false, keeps the values in memory and leaves the file with its previous save.
TEST(KeyValueStoreDurability, AFailedSaveLeavesThePreviousSave) {
  TempFolder dir;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    KeyValueStore store(dir.path());
    KeyValueBox& box = store.open("scores");
    box.set("Coins", 100);
    if (!box.save()) ::_exit(10);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = std::filesystem::file_size(dir.path() / "scores.db") + 4096;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(11);
    box.set("Coins", 200);
    box.set("Big", std::string(1 << 20, 'x'));
    testing::internal::CaptureStderr();
    bool saved = box.save();
    std::string log = testing::internal::GetCapturedStderr();
    if (saved) ::_exit(12);
    if (test::lineCount(log) != 1) ::_exit(13);
    if (box.get("Coins") != std::optional<StoreValue>(200.0)) ::_exit(14);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10 first save, 11 limit, 12 save claimed success, 13 log, 14 memory";

  KeyValueStore store(dir.path());
  KeyValueBox& box = store.open("scores");
  EXPECT_EQ(box.get("Coins"), std::optional<StoreValue>(100.0));
  EXPECT_FALSE(box.get("Big"));
}

}  // namespace
}  // namespace dh
