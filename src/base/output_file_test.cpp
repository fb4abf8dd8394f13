#include "base/output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/memory_file_system.h"
#include "platform/disk_file_system.h"
#include "platform/platform.h"

namespace {

namespace stdfs = std::filesystem;

std::string root() { return platform::slashMayStartPath() ? "/m/" : "C:/m/"; }

std::string contentOf(const MemoryFileSystem& fs, const std::string& path) {
  std::string text;
  return fs.read(path, text) ? text : "<none>";
}

}  // namespace

// The target changes only at install; a discarded, dropped or failed file
// leaves it as it was and nothing beside it.
TEST(OutputFile, ReplacesOnlyWhenInstalled) {
  const std::string target = root() + "out/x.lst";
  enum class Ending { Commit, Discard, Drop, FailWrite, FailClose, FailRename };
  const struct {
    const char* expected;
    Ending ending;
    bool committed;
  } cases[] = {
      {"new\n", Ending::Commit, true},   {"old", Ending::Discard, false},
      {"old", Ending::Drop, false},      {"old", Ending::FailWrite, false},
      {"old", Ending::FailClose, false}, {"old", Ending::FailRename, false},
  };
  for (const auto& c : cases) {
    const int row = static_cast<int>(c.ending);
    MemoryFileSystem fs;
    fs.addFile(target, "old");
    // Operations: create 1, write 2, close 3, rename 4.
    if (c.ending == Ending::FailWrite) fs.failOperation(2);
    if (c.ending == Ending::FailClose) fs.failOperation(3);
    if (c.ending == Ending::FailRename) fs.failRenameOnto(target);
    {
      OutputFile file;
      ASSERT_TRUE(file.open(fs, target)) << row;
      file.stream() << "new\n";
      EXPECT_EQ(fs.files().size(), 2u) << row << ": the replacement sits beside the target";
      EXPECT_EQ(contentOf(fs, target), "old") << row;
      if (c.ending == Ending::Discard) file.discard();
      if (c.ending != Ending::Discard && c.ending != Ending::Drop) {
        EXPECT_EQ(file.commit(), c.committed) << row;
        EXPECT_FALSE(file.commit()) << row << ": a file is committed once";
      }
    }
    EXPECT_EQ(contentOf(fs, target), c.expected) << row;
    EXPECT_EQ(fs.files().size(), 1u) << row << ": nothing left behind";
  }
}

// A target that may not be replaced, or a directory that takes no new file,
// is refused at open.
TEST(OutputFile, RefusesWhatMayNotBeReplaced) {
  const std::string r = root();
  MemoryFileSystem fs;
  fs.addFile(r + "out/locked.lst", "old");
  fs.setReadOnly(r + "out/locked.lst", true);
  fs.addDirectory(r + "out/dir.lst");
  fs.addDirectory(r + "closed");
  fs.setReadOnly(r + "closed", true);
  OutputFile file;
  for (const std::string& target :
       {r + "out/locked.lst", r + "out/dir.lst", r + "closed/x.lst", r + "missing/x.lst"})
    EXPECT_FALSE(file.open(fs, target)) << target;
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(fs.files().size(), 1u);
}

// The same on the disk, through the handle the replacement owns: text in
// pieces larger than one buffer arrives whole, with the system's line ends.
TEST(OutputFile, DiskReplacementArrivesWhole) {
  const stdfs::path dir = stdfs::temp_directory_path() / "swatcher-output-file";
  stdfs::remove_all(dir);
  stdfs::create_directories(dir);
  const std::string target = (dir / "x.pov").string();
  std::ofstream(target) << "old";
  const std::string line(999, 'x');
  {
    OutputFile file;
    ASSERT_TRUE(file.open(diskFileSystem(), target));
    for (int i = 0; i < 100; ++i) file.stream() << line << '\n';
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir), stdfs::directory_iterator()), 2);
    EXPECT_TRUE(file.commit());
  }
  std::string text;
  {
    std::ifstream in(target, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string lineEnd = platform::separator() == '\\' ? "\r\n" : "\n";
  EXPECT_EQ(text.size(), 100 * (line.size() + lineEnd.size()));
  EXPECT_EQ(text.substr(line.size(), lineEnd.size()), lineEnd);
  EXPECT_EQ(std::distance(stdfs::directory_iterator(dir), stdfs::directory_iterator()), 1);
  stdfs::remove_all(dir);
}

// A target that did not exist when its file was opened, but does when the
// file is put in place, belongs to another writer: it is left alone.
TEST(OutputFile, NewTargetCreatedMeanwhileIsNotReplaced) {
  const std::string target = root() + "out/new.pov";
  MemoryFileSystem fs;
  fs.addDirectory(root() + "out");
  OutputFile file;
  ASSERT_TRUE(file.open(fs, target));
  file.stream() << "mine\n";
  fs.addFile(target, "theirs");
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(contentOf(fs, target), "theirs");
  EXPECT_EQ(fs.files().size(), 1u);
}
