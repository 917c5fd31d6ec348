/*
 * Exercises Files on real folders below a TempFolder: text must read back byte for byte, names
 * that could reach outside a folder must be refused, and a write must replace the old file whole.
 * The last test checks that by forking a writer, killing it after a random delay and reading what
 * it left.
 */
#include "platform/files/files.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "tests/support/temp_folder.hpp"

namespace dh {
namespace {

using test::TempFolder;

// dir comes first because the paths given to files are built from it; destruction runs the other
// way, so files goes before dir.
struct FilesFixture : testing::Test {
  TempFolder dir;
  Files files{dir.path() / "documents", dir.path() / "temp"};
};

TEST_F(FilesFixture, CreatesBothFoldersAndKeepsThemApart) {
  EXPECT_TRUE(std::filesystem::is_directory(files.folder(Folder::Documents)));
  EXPECT_TRUE(std::filesystem::is_directory(files.folder(Folder::Temporary)));
  ASSERT_TRUE(files.writeText("data.txt", Folder::Documents, "recording"));
  EXPECT_TRUE(files.exists("data.txt", Folder::Documents));
  EXPECT_FALSE(files.exists("data.txt", Folder::Temporary));
  EXPECT_FALSE(files.exists("data.txt")) << "the folder defaults to the temporary one";
  EXPECT_EQ(files.pathFor("data.txt", Folder::Documents), dir.path() / "documents" / "data.txt");
}

TEST_F(FilesFixture, TextRoundTripsExactly) {
  // The explicit length 10 keeps the bytes after the nul. That text also follows a 12-byte one in
  // the same file, so leftovers of a longer text would show.
  const std::string texts[] = {"", "one line", "1,2,3\n4,5,6\n", std::string("nul\0inside", 10),
                               std::string(100000, 'q') + "end"};
  for (const std::string& text : texts) {
    ASSERT_TRUE(files.writeText("data.txt", Folder::Documents, text));
    EXPECT_EQ(files.readText("data.txt", Folder::Documents), text);
  }
  EXPECT_EQ(files.readText("missing.txt", Folder::Documents), std::nullopt);
}

TEST_F(FilesFixture, NamesThatLeaveTheFolderAreRefused) {
  const std::string unsafe[] = {
      "",     ".",     "..",         "../data.txt",         "sub/data.txt", "/etc/passwd",
      "a\\b", "..\\x", "./data.txt", std::string("a\0b", 3)};
  // From the documents folder, ../data.txt is exactly this file, so a name let through could read,
  // overwrite or delete it; its content is checked after the loop.
  std::filesystem::path outside = dir.path() / "data.txt";
  std::ofstream(outside) << "outside";
  for (const std::string& name : unsafe) {
    EXPECT_EQ(files.pathFor(name, Folder::Documents), std::nullopt) << name;
    EXPECT_FALSE(files.exists(name, Folder::Documents)) << name;
    // Keeps what the refusals print to stderr out of the test log. The checks up to
    // GetCapturedStderr are EXPECTs: a failing ASSERT would return with the capture still open.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(files.writeText(name, Folder::Documents, "x")) << name;
    EXPECT_EQ(files.readText(name, Folder::Documents), std::nullopt) << name;
    EXPECT_FALSE(files.remove(name, Folder::Documents)) << name;
    testing::internal::GetCapturedStderr();
  }
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside");
  EXPECT_TRUE(std::filesystem::exists("/etc/passwd"));
  // Dots inside a name are fine.
  EXPECT_TRUE(files.pathFor("..data.txt", Folder::Temporary).has_value());
  EXPECT_TRUE(files.pathFor("race.2.txt", Folder::Temporary).has_value());
}

TEST_F(FilesFixture, ExistsMeansReadableFile) {
  EXPECT_FALSE(files.exists("nothing.txt", Folder::Temporary));
  std::filesystem::create_directory(files.folder(Folder::Temporary) / "folder.txt");
  EXPECT_FALSE(files.exists("folder.txt", Folder::Temporary)) << "a folder is not a file";
  EXPECT_EQ(files.readText("folder.txt", Folder::Temporary), std::nullopt);
  ASSERT_TRUE(files.writeText("there.txt", Folder::Temporary, "x"));
  EXPECT_TRUE(files.exists("there.txt", Folder::Temporary));
}

TEST_F(FilesFixture, RemoveSaysWhetherAFileWentAway) {
  ASSERT_TRUE(files.writeText("data.txt", Folder::Documents, "x"));
  EXPECT_TRUE(files.remove("data.txt", Folder::Documents));
  EXPECT_FALSE(files.exists("data.txt", Folder::Documents));
  EXPECT_FALSE(files.remove("data.txt", Folder::Documents));
}

TEST_F(FilesFixture, WriteLeavesNoTemporaryFilesBehind) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(files.writeText("data.txt", Folder::Documents, std::to_string(i)));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(files.folder(Folder::Documents))) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"data.txt"});
}

// Atomic replacement: a writer killed at random moments never leaves a file that holds a mix,
// a prefix or nothing; a reader sees one whole text that was written.
TEST_F(FilesFixture, KilledWriterLeavesOneWholeText) {
  // Each text is one letter repeated, with a length tied to its number: n = 30 gives 50002 times
  // 'E'. A second letter therefore means a mix, and a length under 50000 a cut.
  auto textOf = [](int n) { return std::string(50000 + n % 7, static_cast<char>('A' + n % 26)); };
  // Written before the first fork, so a child killed before finishing any write still leaves a
  // text to read.
  ASSERT_TRUE(files.writeText("data.txt", Folder::Documents, textOf(0)));
  std::mt19937 random(7);
  std::uniform_int_distribution<int> delayMicros(0, 10000);
  for (int round = 0; round < 25; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Far more writes than a delay of up to 10 ms leaves time for, so the child does not run out
      // of work before the kill.
      for (int n = 1; n < 100000; ++n) files.writeText("data.txt", Folder::Documents, textOf(n));
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // waitpid has reaped the child, so it can no longer write during this read.
    std::optional<std::string> text = files.readText("data.txt", Folder::Documents);
    ASSERT_TRUE(text.has_value()) << "round " << round;
    // An ASSERT, because front() below needs a text that is not empty.
    ASSERT_GE(text->size(), 50000u);
    EXPECT_EQ(text->find_first_not_of(text->front()), std::string::npos)
        << "round " << round << ": a mixed file";
    EXPECT_LT(text->size(), 50007u);
  }
}

}  // namespace
}  // namespace dh
