// The replies kept in memory files: a block goes into a file the second time it is asked for,
// the file holds exactly its bytes and cannot be changed, a block that is gone is never answered
// with its old file, and the files and bytes stay within their limits, the least lately used
// going first.
#include "server/http/kept_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace dh::server {
namespace {

using Block = std::shared_ptr<const std::string>;

Block block(std::size_t bytes, char fill) {
  auto text = std::make_shared<std::string>(bytes, fill);
  (*text)[0] = 'H';  // a head in front, as the kept replies have
  return text;
}

std::string contentsOf(int fd) {
  struct stat about {};
  if (::fstat(fd, &about) != 0) return "(no file)";
  std::string text(static_cast<std::size_t>(about.st_size), '\0');
  const auto read = ::pread(fd, text.data(), text.size(), 0);
  text.resize(read < 0 ? 0 : static_cast<std::size_t>(read));
  return text;
}

// A block asked for twice: its file the second time, with its bytes, the same file after.
int kept(KeptFiles& files, const Block& text) {
  files.fileOf(text);
  return files.fileOf(text);
}

TEST(KeptFiles, ABlockGoesIntoASealedFileOnItsSecondAsk) {
  KeptFiles files(4, 1 << 20);
  const Block race = block(30 * 1024, 'r');
  EXPECT_EQ(files.fileOf(race), -1);  // asked for once: sent from memory
  const int fd = files.fileOf(race);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(files.fileOf(race), fd);
  EXPECT_TRUE(contentsOf(fd) == *race);
  EXPECT_EQ(files.filesKept(), 1u);
  // Nothing can change what it sends: not a write, not a resize.
  EXPECT_EQ(::pwrite(fd, "X", 1, 0), -1);
  EXPECT_NE(::ftruncate(fd, 1), 0);
  EXPECT_TRUE(contentsOf(fd) == *race);
}

TEST(KeptFiles, AskedForOnceBetweenOthersIsNotKept) {
  KeptFiles files(2, 1 << 20);
  const Block first = block(100, 'a');
  EXPECT_EQ(files.fileOf(first), -1);
  // Two other blocks asked for once push the first out of what was asked for lately.
  EXPECT_EQ(files.fileOf(block(100, 'b')), -1);
  EXPECT_EQ(files.fileOf(block(100, 'c')), -1);
  EXPECT_EQ(files.fileOf(first), -1);
  EXPECT_GE(files.fileOf(first), 0);
}

TEST(KeptFiles, AGoneBlockIsNeverAnsweredWithItsOldFile) {
  KeptFiles files(4, 1 << 20);
  Block race = block(500, 'o');
  const int old = kept(files, race);
  ASSERT_GE(old, 0);
  race.reset();
  // A new block, whatever its address: asked for twice, a file of its own bytes.
  for (int i = 0; i < 8; ++i) {
    const Block next = block(500, static_cast<char>('a' + i));
    EXPECT_EQ(files.fileOf(next), -1) << i;
    const int fd = files.fileOf(next);
    ASSERT_GE(fd, 0) << i;
    EXPECT_TRUE(contentsOf(fd) == *next) << i;
  }
  EXPECT_LE(files.filesKept(), 4u);
}

TEST(KeptFiles, FilesAndBytesStayWithinTheirLimitsTheLeastLatelyUsedGoingFirst) {
  struct Case {
    std::size_t files, bytes, blockBytes;
    std::size_t mostKept;
  };
  const Case cases[] = {
      {3, 1 << 20, 1000, 3},  // the file count limits
      {8, 2500, 1000, 2},     // the bytes limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    KeptFiles files(c.files, c.bytes);
    std::vector<Block> blocks;
    for (char fill = 'a'; fill < 'a' + 6; ++fill) {
      blocks.push_back(block(c.blockBytes, fill));
      ASSERT_GE(kept(files, blocks.front()), 0);  // the first stays the most lately used
      ASSERT_GE(kept(files, blocks.back()), 0);
      EXPECT_LE(files.filesKept(), c.mostKept);
    }
    EXPECT_EQ(files.filesKept(), c.mostKept);
    EXPECT_GE(files.fileOf(blocks.front()), 0);
    EXPECT_EQ(files.fileOf(blocks[1]), -1);  // long gone
  }
}

TEST(KeptFiles, NothingIsKeptWithoutRoom) {
  KeptFiles none(0, 1 << 20);
  const Block race = block(100, 'n');
  EXPECT_EQ(kept(none, race), -1);
  KeptFiles small(4, 99);
  EXPECT_EQ(kept(small, race), -1);  // larger than all the bytes
  EXPECT_EQ(kept(small, std::make_shared<const std::string>()), -1);
  EXPECT_EQ(small.filesKept(), 0u);
}

}  // namespace
}  // namespace dh::server
