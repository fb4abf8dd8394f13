#include "platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("swatcher-platform-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub.inc");
    touch("b.inc");
    touch("a.inc");
    touch("c.txt");
    touch(".hidden.inc");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

std::vector<std::string> names(const std::vector<platform::DirEntry>& entries) {
  std::vector<std::string> result;
  for (const auto& entry : entries) result.push_back(entry.name);
  return result;
}

}  // namespace

TEST(Platform, WildcardMatching) {
  struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.inc", "a.inc", true},   {"*.inc", "a.INC", !platform::namesIgnoreCase()},
      {"*.*", "README", true},    {"?.inc", "ab.inc", false},
      {"a*b*c", "aXbYbZc", true}, {"a*b*c", "aXbYbZ", false},
      {"[ab].inc", "a.inc", false}, {"[ab].inc", "[ab].inc", true},
      {"*", "", true},
  };
  for (const auto& c : cases) {
    bool expected = c.matches;
    if (std::string(c.name) == "a.INC") expected = platform::namesIgnoreCase();
    EXPECT_EQ(platform::matchWildcard(c.pattern, c.name), expected) << c.pattern << " " << c.name;
  }
}

TEST_F(PlatformFiles, SearchFindsOrdinaryVisibleFilesSorted) {
  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(platform::findFiles(path("*.inc"), platform::SearchFilter::OrdinaryFiles, entries));
  EXPECT_EQ(names(entries), (std::vector<std::string>{"a.inc", "b.inc"}));

  ASSERT_TRUE(platform::findFiles(path("*.*"), platform::SearchFilter::FilesAndDirectories,
                                  entries));
  std::vector<std::string> all = names(entries);
  EXPECT_EQ(all.size(), 5u);
  for (const auto& entry : entries) {
    EXPECT_EQ(entry.isDirectory, entry.name == "sub.inc") << entry.name;
    EXPECT_EQ(entry.isHidden, entry.name == ".hidden.inc") << entry.name;
  }
  EXPECT_FALSE(platform::findFiles(path("*.none"), platform::SearchFilter::OrdinaryFiles, entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(platform::findFiles(path("missing/*.inc"), platform::SearchFilter::OrdinaryFiles,
                                   entries));
}

TEST_F(PlatformFiles, ReplacingKeepsTheTargetUntilTheRename) {
  std::string target = path("a.inc");
  std::string temp;
  ASSERT_TRUE(platform::createTempBeside(target, temp));
  EXPECT_EQ(fs::path(temp).parent_path(), dir_);
  std::ofstream(temp) << "new";
  EXPECT_TRUE(platform::replaceFile(temp, target));
  std::ifstream in(target);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "new");
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_TRUE(platform::isReplaceable(target));
  EXPECT_FALSE(platform::isReplaceable(path("sub.inc")));
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(platform::isReplaceable(target));  // also for root
}

#if !defined(_WIN32)
TEST(Platform, PathsOnPosix) {
  struct {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  } splits[] = {
      {"/usr/share/x/tex.inc", "/usr/share/x/", "tex", ".inc"},
      {"  a.b.c", "", "a.b", ".c"},
      {"dir.x/name", "dir.x/", "name", ""},
      {"back\\slash.inc", "", "back\\slash", ".inc"},
      {"../..", "../..", "", ""},
      {"*", "", "*", ""},
  };
  for (const auto& s : splits) {
    platform::PathParts parts = platform::splitPath(s.path);
    EXPECT_EQ(parts.drive, "") << s.path;
    EXPECT_EQ(parts.directory, s.directory) << s.path;
    EXPECT_EQ(parts.name, s.name) << s.path;
    EXPECT_EQ(parts.extension, s.extension) << s.path;
  }
  EXPECT_EQ(platform::mergePath("", "dir", "a", "inc"), "dir/a.inc");
  EXPECT_EQ(platform::mergePath("", "dir/", "a", ".inc"), "dir/a.inc");
  EXPECT_EQ(platform::mergePath("", "", "a", ""), "a");

  std::string absolute = "/a/./b//c/../d/";
  ASSERT_TRUE(platform::makeAbsolute(absolute));
  EXPECT_EQ(absolute, "/a/b/d");
  std::string root = "/..";
  ASSERT_TRUE(platform::makeAbsolute(root));
  EXPECT_EQ(root, "/");
  std::string relative = "x/y";
  ASSERT_TRUE(platform::makeAbsolute(relative));
  EXPECT_EQ(relative, (fs::current_path() / "x/y").string());
  std::string tooLong = "/" + std::string(platform::maxPathLength() + 5, 'a');
  std::string before = tooLong;
  EXPECT_FALSE(platform::makeAbsolute(tooLong));
  EXPECT_EQ(tooLong, before);
}
#endif

TEST(Platform, DateHasTheFixedFormat) {
  std::string date = platform::localDate();
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(date[5], '/');
}
