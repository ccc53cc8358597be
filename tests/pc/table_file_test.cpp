#include "pc/table_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace qox {
namespace {

// A table file that another program holds locked: open gives up with the
// lock's error instead of waiting without end, and succeeds once the other
// program has let go.
TEST(TableFile, LockHeldElsewhereFailsWithItsErrorUntilReleased) {
  test::TempDir dir;
  const auto path = dir / "DRIVES.DBF";
  test::write_file(path, {0x03, 0x00});
  const int other = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);

  TableFile file;
  EXPECT_EQ(file.open(path), EWOULDBLOCK);
  EXPECT_FALSE(file.is_open());

  ::close(other);
  EXPECT_EQ(file.open(path), 0);
  EXPECT_TRUE(file.is_open());
  EXPECT_EQ(file.size(), 2u);
}

TEST(TableFile, SomethingNotARegularFileIsRefused) {
  TableFile file;
  EXPECT_EQ(file.open("/dev/null"), TableFile::kNotARegularFile);
  EXPECT_FALSE(file.is_open());
}

}  // namespace
}  // namespace qox
