// The operating system's side of the file seam, on a real folder: what the
// conversion is told about a write is true at the call that made it.

#include "os/os.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "io/replacement.h"

namespace {

std::string new_folder() {
  std::string folder = ::testing::TempDir() + "os_posix_test.XXXXXX";
  return mkdtemp(&folder[0]) != nullptr ? folder : std::string();
}

int entries(const std::string& folder) {
  int count = 0;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return -1;
  while (dirent* entry = readdir(listing))
    if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") ++count;
  closedir(listing);
  return count;
}

// A file size limit makes the disk full at a known byte; the signal that
// the limit raises is ignored, as the program ignores it, so that the write
// fails instead.
TEST(OsFileSystem, AFailedWriteFailsAtItsOwnCall) {
  const std::string folder = new_folder();
  ASSERT_FALSE(folder.empty());
  const std::string text(600, 'x');
  FileSystem& files = system_files();
  bool first = false;
  bool second = true;
  {
    Replacement replacement(files, folder + "/quiz.pdb");
    ASSERT_TRUE(replacement.is_open());
    rlimit before;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit limit = before;
    limit.rlim_cur = 1000;
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    first = replacement.write(text.data(), text.size());
    second = replacement.write(text.data(), text.size());
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
  }
  EXPECT_TRUE(first);
  EXPECT_FALSE(second) << "a write that did not reach the file said it did";
  EXPECT_EQ(entries(folder), 0) << "the temporary file is gone, and no database came";
  rmdir(folder.c_str());
}

}  // namespace
