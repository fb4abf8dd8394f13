#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

class PlatformFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("swatcher-platform-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub.inc");
    touch("b.inc");
    touch("a.inc");
    touch("c.txt");
    touch(".hidden.inc");
#if defined(_WIN32)
    // Windows knows no dot-file rule; the fixture carries the attribute.
    setAttributes(".hidden.inc", FILE_ATTRIBUTE_HIDDEN);
#endif
  }
  void TearDown() override {
    // Read-only files cannot be removed on Windows.
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  void touch(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
#if defined(_WIN32)
  void setAttributes(const std::string& name, DWORD attributes) {
    ASSERT_TRUE(::SetFileAttributesA(path(name).c_str(), attributes)) << name;
  }
  DWORD attributes(const std::string& name) { return ::GetFileAttributesA(path(name).c_str()); }
#endif

  fs::path dir_;
};

// Puts |temp| in place of the target it was created for.
bool install(platform::TempFile& temp) {
  std::size_t failed = 0;
  return platform::installTogether({&temp}, failed);
}

std::vector<std::string> names(const std::vector<platform::DirEntry>& entries) {
  std::vector<std::string> result;
  for (const auto& entry : entries) result.push_back(entry.name);
  return result;
}

}  // namespace

TEST(Platform, WildcardMatching) {
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.inc", "a.inc", true},
      {"*.inc", "a.INC", !platform::namesIgnoreCase()},
      {"*.*", "README", true},
      {"?.inc", "ab.inc", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYbZ", false},
      {"[ab].inc", "a.inc", false},
      {"[ab].inc", "[ab].inc", true},
      {"*", "", true},
      {"*.inc", ".inc", true},
      {"*.inc", "inc", false},
      {"*.inc", "a.inc.bak", false},
      {"*b.inc", "ab.inc", true},
      {"*b.inc", "a.inc", false},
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

  ASSERT_TRUE(
      platform::findFiles(path("*.*"), platform::SearchFilter::FilesAndDirectories, entries));
  std::vector<std::string> all = names(entries);
  EXPECT_EQ(all.size(), 5u);
  for (const auto& entry : entries) {
    EXPECT_EQ(entry.isDirectory, entry.name == "sub.inc") << entry.name;
    EXPECT_EQ(entry.isHidden, entry.name == ".hidden.inc") << entry.name;
  }
  // A walk's single listing: matching visible files and every directory.
  ASSERT_TRUE(
      platform::findFiles(path("*.txt"), platform::SearchFilter::FilesAndAllDirectories, entries));
  EXPECT_EQ(names(entries), (std::vector<std::string>{"c.txt", "sub.inc"}));
  ASSERT_TRUE(
      platform::findFiles(path("a.inc"), platform::SearchFilter::FilesAndAllDirectories, entries));
  EXPECT_EQ(names(entries), (std::vector<std::string>{"a.inc", "sub.inc"}));
  EXPECT_TRUE(entries[1].isDirectory);

  EXPECT_FALSE(platform::findFiles(path("*.none"), platform::SearchFilter::OrdinaryFiles, entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(
      platform::findFiles(path("missing/*.inc"), platform::SearchFilter::OrdinaryFiles, entries));
}

#if !defined(_WIN32)
TEST_F(PlatformFiles, ListingIsInByteOrderOfTheWholeName) {
  // Names that share their first eight bytes or are a prefix of another, in
  // shuffled order; bytes above 127 sort after ASCII.
  const std::vector<std::string> created = {
      "Z.inc",         "libaaaaa.inc", "libaaaaa1.inc",       "libaaaaa10.inc",
      "libaaaaa2.inc", "libaaaab.inc", "libaaaa\xc3\xa9.inc", "lib.inc",
      "lib_.inc",      "z.inc",        "\xc3\xa9.inc"};
  std::vector<std::string> expected = created;
  std::sort(expected.begin(), expected.end());
  for (std::size_t k = 0; k < created.size(); ++k) touch(created[(k * 7) % created.size()]);
  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(platform::findFiles(path("*"), platform::SearchFilter::OrdinaryFiles, entries));
  std::vector<std::string> found = names(entries);
  found.erase(std::remove_if(found.begin(), found.end(),
                             [&](const std::string& name) {
                               return std::find(created.begin(), created.end(), name) ==
                                      created.end();
                             }),
              found.end());
  EXPECT_EQ(found, expected);
}
#endif

TEST_F(PlatformFiles, OpensOrdinaryFilesOnlyAndNeverWaits) {
#if !defined(_WIN32)
  // A FIFO put where a source was: opening it must neither wait for a
  // writer nor hand it out.
  ASSERT_EQ(::mkfifo(path("pipe.inc").c_str(), 0600), 0);
#endif
  const struct {
    const char* name;
    bool opens;
  } cases[] = {{"a.inc", true}, {"pipe.inc", false}, {"sub.inc", false}, {"missing.inc", false}};
  for (const auto& c : cases) {
    const std::unique_ptr<std::streambuf> file = platform::openOrdinaryFile(path(c.name));
    ASSERT_EQ(file != nullptr, c.opens) << c.name;
    if (!file) continue;
    std::istream in(file.get());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "x") << c.name;
  }
}

TEST_F(PlatformFiles, FilesAreOpenedUnderTheirPathAsItIsNow) {
  // A file opened after its directory was removed and made anew, or (once
  // the directories held are let go) renamed and replaced, is the file now
  // at its path.
  const auto read = [this]() {
    const std::unique_ptr<std::streambuf> file = platform::openOrdinaryFile(path("lib/t.inc"));
    if (!file) return std::string("(none)");
    std::istream in(file.get());
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto make = [this](const char* text) {
    fs::create_directories(dir_ / "lib");
    std::ofstream(dir_ / "lib" / "t.inc") << text;
  };
  make("first");
  EXPECT_EQ(read(), "first");
  fs::remove_all(dir_ / "lib");
  EXPECT_EQ(read(), "(none)");
  make("second");
  EXPECT_EQ(read(), "second");
  fs::rename(dir_ / "lib", dir_ / "old");
  make("third");
  platform::forgetReadingDirectories();
  EXPECT_EQ(read(), "third");
}

#if defined(__linux__)
// The processors the calling thread may run on.
std::vector<int> allowedHere() {
  cpu_set_t set;
  std::vector<int> cpus;
  if (::sched_getaffinity(0, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
  return cpus;
}

TEST(PlatformThreads, SpreadingAThreadLeavesItFreeToRunOnEveryAllowedProcessor) {
  // From the caller's processor, from one not allowed and from none known,
  // for several workers; then held to one processor, where there is
  // nowhere to spread to. The thread must never stay held to one processor.
  const std::vector<int> before = allowedHere();
  ASSERT_FALSE(before.empty());
  std::thread([&] {
    for (const int from : {platform::currentProcessor(), CPU_SETSIZE - 1, -1})
      for (unsigned worker : {0u, 1u, 7u}) {
        platform::spreadThread(from, worker);
        EXPECT_EQ(allowedHere(), before) << "from " << from << ", worker " << worker;
      }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(before.front(), &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    platform::spreadThread(before.front(), 1);
    EXPECT_EQ(allowedHere(), std::vector<int>{before.front()});
  }).join();
  EXPECT_EQ(allowedHere(), before);
}
#endif

TEST_F(PlatformFiles, ThreadWithItsOwnFileTableReadsAndHoldsNothingOfOthers) {
  // A worker that takes a file table of its own still opens and reads files
  // by path, and keeps none of the files open that other threads had open
  // when it took it: a pipe's reader sees the end as soon as the writer is
  // closed, while the worker still runs.
#if !defined(_WIN32)
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
#endif
  std::mutex mutex;
  std::condition_variable changed;
  bool ready = false, done = false;
  std::string seen;
  std::thread worker([&] {
    platform::ownFileTable();
    const std::unique_ptr<std::streambuf> file = platform::openOrdinaryFile(path("a.inc"));
    std::string text = "(none)";
    if (file) {
      std::istream in(file.get());
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::unique_lock<std::mutex> lock(mutex);
    seen = text;
    ready = true;
    changed.notify_all();
    changed.wait(lock, [&] { return done; });
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return ready; });
  }
  EXPECT_EQ(seen, "x");
#if !defined(_WIN32)
  ::close(ends[1]);
  pollfd reader{ends[0], POLLIN, 0};
  char byte;
  if (::poll(&reader, 1, 5000) == 1)
    EXPECT_EQ(::read(ends[0], &byte, 1), 0);
  else
    ADD_FAILURE() << "the worker holds the pipe's writer open";
  ::close(ends[0]);
#endif
  {
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
  }
  changed.notify_all();
  worker.join();
}

TEST_F(PlatformFiles, ReplacingKeepsTheTargetUntilTheRename) {
  std::string target = path("a.inc");
  platform::TempFile temp;
  ASSERT_TRUE(platform::createTempBeside(target, temp));
  EXPECT_EQ(fs::path(temp.path).parent_path(), dir_);
  EXPECT_TRUE(platform::writeTemp(temp, "new\n", 4));
  EXPECT_TRUE(platform::closeTemp(temp));
  EXPECT_EQ(temp.handle, platform::kNoHandle);
  EXPECT_TRUE(install(temp));
  std::ifstream in(target, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
#if defined(_WIN32)
  EXPECT_EQ(content, "new\r\n");  // text files end their lines in CR LF
#else
  EXPECT_EQ(content, "new\n");
#endif
  EXPECT_FALSE(fs::exists(temp.path));
  EXPECT_TRUE(platform::isReplaceable(target));
  EXPECT_FALSE(platform::isReplaceable(path("sub.inc")));
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(platform::isReplaceable(target));  // also for root
}

TEST_F(PlatformFiles, FileQueriesTellEntriesApart) {
  EXPECT_TRUE(platform::entryExists(path("sub.inc")));
  EXPECT_TRUE(platform::entryExists(path("a.inc")));
  EXPECT_FALSE(platform::entryExists(path("missing.inc")));
  EXPECT_TRUE(platform::isOrdinaryFile(path("a.inc")));
  EXPECT_TRUE(platform::isOrdinaryFile(path(".hidden.inc")));
  EXPECT_FALSE(platform::isOrdinaryFile(path("sub.inc")));
  EXPECT_FALSE(platform::isOrdinaryFile(path("missing.inc")));

  std::string roundabout = (dir_ / "sub.inc" / ".." / "." / "a.inc").string();
  EXPECT_TRUE(platform::sameExistingFile(path("a.inc"), roundabout));
  EXPECT_FALSE(platform::sameExistingFile(path("a.inc"), path("b.inc")));
  EXPECT_FALSE(platform::sameExistingFile(path("a.inc"), path("missing.inc")));
}

#if !defined(_WIN32)
TEST(Platform, PathsOnPosix) {
  const struct {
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
  // Absolute paths that are plain stay as they are; each other form is
  // made plain.
  const std::pair<const char*, const char*> forms[] = {
      {"/a/b", "/a/b"}, {"/a/.", "/a"},    {"/a/..", "/"}, {"/a/b/", "/a/b"}, {"//a", "/a"},
      {"/./a", "/a"},   {"/a/../b", "/b"}, {"/..", "/"},   {"/", "/"},        {"/a/.b", "/a/.b"}};
  for (const auto& [given, plain] : forms) {
    std::string path = given;
    ASSERT_TRUE(platform::makeAbsolute(path)) << given;
    EXPECT_EQ(path, plain) << given;
  }
  // Relative paths go behind the working directory, plain or made plain.
  const std::string here = fs::current_path().string();
  const std::pair<const char*, std::string> relatives[] = {
      {"x/y", here + "/x/y"}, {"x", here + "/x"},        {".x/y.z", here + "/.x/y.z"},
      {"./x", here + "/x"},   {"x//y/", here + "/x/y"},  {"x/../y", here + "/y"},
      {"x/.", here + "/x"},   {"..x/y", here + "/..x/y"}};
  for (const auto& [given, full] : relatives) {
    std::string path = given;
    ASSERT_TRUE(platform::makeAbsolute(path)) << given;
    EXPECT_EQ(path, full) << given;
  }
  // Each form with its "/", "." or ".." at every place in a word, plain or
  // not.
  for (std::size_t length = 1; length <= 17; ++length) {
    const std::string a = "/" + std::string(length, 'a');
    const std::pair<std::string, std::string> placed[] = {
        {a + "/./b", a + "/b"}, {a + "//b", a + "/b"},
        {a + "/../b", "/b"},    {a + "/.", a},
        {a + "/..", "/"},       {a + "/", a},
        {a + "/.b", a + "/.b"}, {a + "/..b", a + "/..b"},
        {a + "/b.", a + "/b."}, {a + "/b..", a + "/b.."},
        {a + ".", a + "."},     {a + "/b/c", a + "/b/c"}};
    for (const auto& [given, plain] : placed) {
      std::string path = given;
      ASSERT_TRUE(platform::makeAbsolute(path)) << given;
      EXPECT_EQ(path, plain) << given;
    }
  }
  std::string relativeTooLong = std::string(PATH_MAX, 'a');
  EXPECT_FALSE(platform::makeAbsolute(relativeTooLong));
  EXPECT_EQ(relativeTooLong, std::string(PATH_MAX, 'a'));
  std::string tooLong = "/" + std::string(PATH_MAX + 5, 'a');
  std::string before = tooLong;
  EXPECT_FALSE(platform::makeAbsolute(tooLong));
  EXPECT_EQ(tooLong, before);
}
#endif

TEST(Platform, StoredCaseInPlaceIsTheStoredCase) {
  for (const char* path : {"/Lib/PovRay/A_b.INC", "C:\\PovRay\\\xC4x.Inc", ""}) {
    std::string inPlace = path;
    platform::makeStoredPathCase(inPlace);
    EXPECT_EQ(inPlace, platform::storedPathCase(path)) << path;
  }
}

#if defined(_WIN32)
TEST(Platform, PathsOnWindows) {
  const struct {
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
  } splits[] = {
      {"C:\\povray\\include\\tex.inc", "C:", "\\povray\\include\\", "tex", ".inc"},
      {"c:tex.inc", "c:", "", "tex", ".inc"},
      {"  dir/sub\\a.b.c", "", "dir/sub\\", "a.b", ".c"},
      {"..\\..", "", "..\\..", "", ""},
      {"D:..", "D:", "..", "", ""},
      {"\\\\server\\share\\x.lst", "", "\\\\server\\share\\", "x", ".lst"},
      {"1:x", "", "", "1:x", ""},
  };
  for (const auto& s : splits) {
    platform::PathParts parts = platform::splitPath(s.path);
    EXPECT_EQ(parts.drive, s.drive) << s.path;
    EXPECT_EQ(parts.directory, s.directory) << s.path;
    EXPECT_EQ(parts.name, s.name) << s.path;
    EXPECT_EQ(parts.extension, s.extension) << s.path;
  }
  const struct {
    const char* drive;
    const char* directory;
    const char* name;
    const char* extension;
    const char* merged;
  } merges[] = {
      {"C:", "\\dir", "a", "inc", "C:\\dir\\a.inc"},
      {"", "dir/", "a", ".inc", "dir/a.inc"},
      {"", "dir\\", "a", "", "dir\\a"},
      {"", "", "a", "", "a"},
      {"c:", "", "a", ".inc", "c:a.inc"},
  };
  for (const auto& m : merges)
    EXPECT_EQ(platform::mergePath(m.drive, m.directory, m.name, m.extension), m.merged) << m.merged;
  EXPECT_EQ(platform::separator(), '\\');
  EXPECT_FALSE(platform::slashMayStartPath());

  const struct {
    const char* path;
    const char* absolute;
  } absolutes[] = {
      {"C:\\a\\.\\b\\\\c\\..\\d\\", "C:\\a\\b\\d"},
      {"C:/a/b/", "C:\\a\\b"},
      {"C:\\..", "C:\\"},
      {"C:\\Mixed\\Case.INC", "C:\\Mixed\\Case.INC"},
      // U+205C has the low byte of a backslash in UTF-16 but is no separator.
      {"C:\\a\\x\xE2\x81\x9C", "C:\\a\\x\xE2\x81\x9C"},
  };
  for (const auto& a : absolutes) {
    std::string path = a.path;
    ASSERT_TRUE(platform::makeAbsolute(path)) << a.path;
    EXPECT_EQ(path, a.absolute) << a.path;
  }
  std::string relative = "x/y";
  ASSERT_TRUE(platform::makeAbsolute(relative));
  EXPECT_EQ(relative, (fs::current_path() / "x\\y").string());

  // Past the classic 260 characters paths still work; the limit is that of
  // the "\\?\" form, 32767 UTF-16 units with the prefix and terminator.
  std::string longer = "C:\\" + std::string(300, 'a');
  EXPECT_TRUE(platform::makeAbsolute(longer));
  EXPECT_TRUE(platform::pathFits(longer));
  std::string fits = "C:\\" + std::string(32762 - 3, 'a');
  EXPECT_TRUE(platform::pathFits(fits));
  std::string tooLong = fits + "a";
  EXPECT_FALSE(platform::pathFits(tooLong));
  std::string before = tooLong;
  EXPECT_FALSE(platform::makeAbsolute(tooLong));
  EXPECT_EQ(tooLong, before);
  // The limit counts UTF-16 units, not the bytes of the UTF-8 text: 20000
  // CJK characters are 60000 bytes but fit.
  std::string wide = "C:\\";
  for (int i = 0; i < 20000; ++i) wide += "\xE6\x97\xA5";
  EXPECT_TRUE(platform::pathFits(wide));
}

TEST(Platform, CaseRuleOnWindows) {
  EXPECT_TRUE(platform::namesIgnoreCase());
  EXPECT_EQ(platform::storedPathCase("C:\\PovRay\\\xC4x.INC"), "c:\\povray\\\xC4x.inc");
  EXPECT_EQ(platform::reportedPathCase("out\\Sub/scene.pov"), "OUT\\SUB/SCENE.POV");
  EXPECT_TRUE(platform::matchWildcard("*.INC", "a.inc"));
  EXPECT_TRUE(platform::matchWildcard("T?X*", "tex.inc"));
}

TEST(Platform, WildcardsOnWindows) {
  // The system's own reading of the DOS forms, but never an 8.3 alias.
  const struct {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.*", "noext", true},
      {"*.*", ".hidden", true},
      {"noext.*", "noext", true},
      {"noext.*", "noext.inc", true},
      {"noext.*", "noextra", false},
      {"*.", "noext", true},
      {"*.", "a.inc", false},
      {"n*.", "noext", true},
      {"*.inc", "a.b.inc", true},
      {"*.inc", "notes.incl", false},
      {"*.inc", "NOTES~1.INC", true},  // only when it is the real name
      {"a?.inc", "a.inc", true},
      {"a?.inc", "ab.inc", true},
      {"a?c", "a.c", false},
      {"*.INC", "\xC3\xBC.inc", true},
      {"\xC3\x9C*",
       "\xC3\xBC"
       "ber.inc",
       true},  // the system's case rule, beyond ASCII
      {"\xE6\x97\xA5*.inc", "\xE6\x97\xA5\xE6\x9C\xAC.inc", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::matchWildcard(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

// Names in any script and paths beyond 260 characters, through every file
// service the program uses.
TEST_F(PlatformFiles, UnicodeAndLongPathsOnWindows) {
  const std::string nihon = "\xE6\x97\xA5\xE6\x9C\xAC";  // two CJK characters
  const std::string cafe = "caf\xC3\xA9";
  const std::string top = dir_.string() + "\\" + cafe;
  std::string deep = top;
  while (deep.size() < 300) deep += "\\" + nihon + std::string(20, 'd');
  fs::create_directories(fs::path(std::u8string(deep.begin(), deep.end())));
  for (const std::string& directory : {top, deep}) {
    SCOPED_TRACE(directory.size());
    const std::string file = directory + "\\" + nihon + ".inc";
    const std::string text = "#declare T = texture {}\n";
    platform::TempFile temp;
    ASSERT_TRUE(platform::createTempBeside(file, temp));
    EXPECT_TRUE(platform::writeTemp(temp, text.data(), text.size()));
    EXPECT_TRUE(platform::closeTemp(temp));
    ASSERT_TRUE(install(temp));

    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(
        platform::findFiles(directory + "\\*.inc", platform::SearchFilter::OrdinaryFiles, entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{nihon + ".inc"}));
    EXPECT_TRUE(platform::isOrdinaryFile(file));
    {
      std::unique_ptr<std::streambuf> reading = platform::openOrdinaryFile(file);
      ASSERT_TRUE(reading);
      std::istream in(reading.get());
      std::string word;
      in >> word;
      EXPECT_EQ(word, "#declare");
    }  // closed: Windows replaces no open file

    std::string absolute = file;
    ASSERT_TRUE(platform::makeAbsolute(absolute));
    EXPECT_EQ(absolute, file);
    ASSERT_TRUE(platform::createTempBeside(file, temp));
    EXPECT_TRUE(platform::closeTemp(temp));
    EXPECT_TRUE(install(temp));
    EXPECT_TRUE(platform::isReplaceable(file));
    EXPECT_TRUE(platform::deleteFile(file));
    EXPECT_FALSE(platform::entryExists(file));
  }
  // A name that is not UTF-8 is read in the ANSI code page, as a list file
  // of an older program has it.
  if (::GetACP() == 1252) {
    EXPECT_TRUE(platform::entryExists(dir_.string() + "\\caf\xE9"));
  }
  // The fixture's clean-up walks within the classic path limit: the deep
  // directories go first, one by one.
  for (std::string level = deep; level.size() > top.size(); level.erase(level.rfind('\\'))) {
    std::string longForm = "\\\\?\\" + level;
    EXPECT_TRUE(
        ::RemoveDirectoryW(fs::path(std::u8string(longForm.begin(), longForm.end())).c_str()));
  }
}

TEST_F(PlatformFiles, AttributesOnWindows) {
  touch("secret.inc");
  setAttributes("secret.inc", FILE_ATTRIBUTE_HIDDEN);
  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(
      platform::findFiles(path("S*.INC"), platform::SearchFilter::FilesAndDirectories, entries));
  ASSERT_EQ(names(entries), (std::vector<std::string>{"secret.inc", "sub.inc"}));
  EXPECT_TRUE(entries[0].isHidden);
  EXPECT_FALSE(entries[1].isHidden);
  EXPECT_TRUE(entries[1].isDirectory);
  EXPECT_FALSE(platform::findFiles(path("s*.inc"), platform::SearchFilter::OrdinaryFiles, entries));
  // A name without wildcards comes back as the directory spells it.
  ASSERT_TRUE(platform::findFiles(path("A.INC"), platform::SearchFilter::OrdinaryFiles, entries));
  EXPECT_EQ(names(entries), (std::vector<std::string>{"a.inc"}));

  std::string other = (dir_ / "SUB.INC" / ".." / "A.INC").string();
  for (char& c : other)
    if (c == '\\') c = '/';
  EXPECT_TRUE(platform::sameExistingFile(path("a.inc"), other));

  // A replacement keeps the hidden mark of the file it replaces.
  platform::TempFile temp;
  ASSERT_TRUE(platform::createTempBeside(path("secret.inc"), temp));
  EXPECT_EQ(fs::path(temp.path).filename().string().front(), '~');
  EXPECT_TRUE(platform::closeTemp(temp));
  EXPECT_TRUE(install(temp));
  EXPECT_NE(attributes("secret.inc") & FILE_ATTRIBUTE_HIDDEN, 0u);

  setAttributes("c.txt", FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(platform::isReplaceable(path("c.txt")));
  ASSERT_TRUE(platform::createTempBeside(path("b.inc"), temp));
  EXPECT_TRUE(platform::closeTemp(temp));
  EXPECT_TRUE(platform::deleteFile(temp.path));
  EXPECT_FALSE(platform::entryExists(temp.path));
}
#endif

TEST(Platform, DateHasTheFixedFormat) {
  std::string date = platform::localDate();
  ASSERT_EQ(date.size(), 10u);
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(date[5], '/');
}

namespace {

// A temporary file for |target| holding |text|, closed and ready to install.
platform::TempFile prepared(const std::string& target, const std::string& text) {
  platform::TempFile temp;
  EXPECT_TRUE(platform::createTempBeside(target, temp)) << target;
  EXPECT_TRUE(platform::writeTemp(temp, text.data(), text.size()));
  EXPECT_TRUE(platform::closeTemp(temp));
  return temp;
}

std::string contentOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t entriesIn(const fs::path& dir) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

// When the second file of a pair cannot be put in place (made read-only
// while the program waited; on Windows, held open by another program), the
// first gets its old file back, and neither temporary nor old copy is left.
TEST_F(PlatformFiles, PairIsPutInPlaceAllOrNothing) {
  const std::string a = path("a.inc"), b = path("b.inc");
  const std::size_t entries = entriesIn(dir_);
  platform::TempFile first = prepared(a, "new a"), second = prepared(b, "new b");
#if defined(_WIN32)
  HANDLE lock = ::CreateFileA(b.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
#else
  fs::permissions(b, fs::perms::owner_read | fs::perms::group_read);
#endif
  std::size_t failed = 0;
  EXPECT_FALSE(platform::installTogether({&first, &second}, failed));
  EXPECT_EQ(failed, 1u);
#if defined(_WIN32)
  ::CloseHandle(lock);
#else
  fs::permissions(b, fs::perms::owner_write, fs::perm_options::add);
#endif
  EXPECT_EQ(contentOf(a), "x");
  EXPECT_EQ(contentOf(b), "x");
  EXPECT_EQ(entriesIn(dir_), entries);

  first = prepared(a, "new a");
  second = prepared(b, "new b");
  EXPECT_TRUE(platform::installTogether({&first, &second}, failed));
  EXPECT_EQ(contentOf(a), "new a");
  EXPECT_EQ(contentOf(b), "new b");
  EXPECT_EQ(entriesIn(dir_), entries);
}

// New targets are made from files without a name where the system has
// them, from named temporary files elsewhere; each case runs both ways.
class NewTargets : public PlatformFiles, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PlatformFiles::SetUp();
    platform::setUnnamedTemps(GetParam());
  }
  void TearDown() override {
    platform::setUnnamedTemps(true);
    PlatformFiles::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Unnamed, NewTargets, ::testing::Bool());

// A file that did not exist when its replacement was made, but exists when
// the replacement is put in place, belongs to another writer: it stays.
TEST_P(NewTargets, NewTargetThatAppearedMeanwhileStays) {
  const std::size_t entries = entriesIn(dir_);
  const std::string target = path("new.inc");
  platform::TempFile mine = prepared(target, "mine");
  std::ofstream(target, std::ios::binary) << "theirs";
  std::size_t failed = 0;
  EXPECT_FALSE(platform::installTogether({&mine}, failed));
  EXPECT_EQ(contentOf(target), "theirs");
  EXPECT_EQ(entriesIn(dir_), entries + 1);
}

// A new pair is put in place whole, or not at all when its second target
// appeared meanwhile; nothing else is left in the directory.
TEST_P(NewTargets, NewPairIsPutInPlaceAllOrNothing) {
  const std::size_t entries = entriesIn(dir_);
  const std::string a = path("new.pov"), b = path("new.ini");
  platform::TempFile first = prepared(a, "new a"), second = prepared(b, "new b");
  std::ofstream(b, std::ios::binary) << "theirs";
  std::size_t failed = 0;
  EXPECT_FALSE(platform::installTogether({&first, &second}, failed));
  EXPECT_EQ(failed, 1u);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(contentOf(b), "theirs");
  EXPECT_EQ(entriesIn(dir_), entries + 1);

  fs::remove(b);
  first = prepared(a, "new a");
  second = prepared(b, "new b");
  EXPECT_TRUE(platform::installTogether({&first, &second}, failed));
  EXPECT_EQ(contentOf(a), "new a");
  EXPECT_EQ(contentOf(b), "new b");
  EXPECT_EQ(entriesIn(dir_), entries + 2);
}

// A discarded file for a new target leaves nothing behind.
TEST_P(NewTargets, DiscardedNewFileLeavesNothing) {
  const std::size_t entries = entriesIn(dir_);
  platform::TempFile temp = prepared(path("new.inc"), "new");
  platform::discardTemp(temp);
  EXPECT_EQ(temp.handle, platform::kNoHandle);
  EXPECT_EQ(entriesIn(dir_), entries);
  EXPECT_FALSE(fs::exists(path("new.inc")));
}

#if !defined(_WIN32)
// A signal between the renames of a pair waits until both files are in
// place; then the program ends by it, leaving no temporary file.
TEST_F(PlatformFiles, SignalBetweenRenamesWaitsForThePair) {
  const std::string a = path("a.inc"), b = path("b.inc");
  const std::size_t entries = entriesIn(dir_);
  auto commitInterrupted = [&a, &b] {
    platform::TempFile first = prepared(a, "new a");
    platform::TempFile second = prepared(b, "new b");
    platform::setInstallHook([](std::size_t k) {
      if (k == 0) std::raise(SIGINT);
    });
    std::size_t failed = 0;
    platform::installTogether({&first, &second}, failed);
    std::exit(0);
  };
  EXPECT_EXIT(commitInterrupted(), ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EQ(contentOf(a), "new a");
  EXPECT_EQ(contentOf(b), "new b");
  EXPECT_EQ(entriesIn(dir_), entries);
}

// A signal that reaches another thread while a pair is put in place waits
// for the pair too: pairs are committed on worker threads.
TEST_F(PlatformFiles, SignalToAnotherThreadWaitsForThePair) {
  const std::string a = path("a.inc"), b = path("new.inc");
  auto commitOnAThread = [&a, &b] {
    platform::TempFile first = prepared(a, "new a");
    platform::TempFile second = prepared(b, "new b");
    // The committing thread holds the signal back: it reaches this one,
    // which has time to end the program before the second file is in place.
    platform::setInstallHook([](std::size_t k) {
      if (k != 0) return;
      ::kill(::getpid(), SIGINT);
      ::usleep(200000);
    });
    std::thread writer([&first, &second] {
      std::size_t failed = 0;
      platform::installTogether({&first, &second}, failed);
    });
    writer.join();
    // The signal comes again once the commit is done and ends the program.
    for (int wait = 0; wait < 200; ++wait) ::usleep(10000);
    std::exit(0);
  };
  EXPECT_EXIT(commitOnAThread(), ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EQ(contentOf(a), "new a");
  EXPECT_EQ(contentOf(b), "new b");
}

// The permissions are set on the descriptor of the creating call: a link
// put in place of the temporary file does not pass them on.
TEST_F(PlatformFiles, PermissionsGoToTheCreatedFileNotToItsName) {
  const std::string victim = path("c.txt");
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write);
  platform::TempFile temp;
  ASSERT_TRUE(platform::createTempBeside(path("a.inc"), temp));
  fs::remove(temp.path);
  fs::create_symlink(victim, temp.path);
  EXPECT_TRUE(platform::closeTemp(temp));
  EXPECT_EQ(fs::status(victim).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(platform::deleteFile(temp.path));
}

// A replacement keeps the old file's permissions but never its set-user or
// set-group bit.
TEST_F(PlatformFiles, ReplacementDropsSetIdBits) {
  for (const mode_t mode : {04755, 02750, 06711}) {
    const std::string target = path("a.inc");
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    platform::TempFile temp = prepared(target, "new");
    std::size_t failed = 0;
    ASSERT_TRUE(platform::installTogether({&temp}, failed));
    struct stat info;
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode & 0777) << std::oct << mode;
  }
}

// A target whose name fills the system's limit still gets a temporary file
// beside it, whether it is new or replaced.
TEST_P(NewTargets, TemporaryNameFitsWhereTheTargetFits) {
  const std::string target = path(std::string(NAME_MAX - 4, 'n') + ".inc");
  for (const char* text : {"long", "longer"}) {
    platform::TempFile temp = prepared(target, text);
    EXPECT_LE(fs::path(temp.path).filename().string().size(), std::size_t{NAME_MAX});
    std::size_t failed = 0;
    EXPECT_TRUE(platform::installTogether({&temp}, failed));
    EXPECT_EQ(contentOf(target), text);
  }
}

// A new file gets the permissions any new file gets: 0666 less the
// creation mask.
TEST_P(NewTargets, NewFileGetsTheUsualPermissions) {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  platform::TempFile temp = prepared(path("new.inc"), "new");
  std::size_t failed = 0;
  ASSERT_TRUE(platform::installTogether({&temp}, failed));
  struct stat info;
  ASSERT_EQ(::stat(path("new.inc").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask);
}

#if defined(__linux__)
// A file being written for a new target has no name yet: a program killed
// without warning leaves nothing of it.
TEST_F(PlatformFiles, NewFileOfAKilledProgramLeavesNothing) {
  const std::size_t entries = entriesIn(dir_);
  auto killedWhileWriting = [this] {
    platform::TempFile temp = prepared(path("new.inc"), "new");
    std::raise(SIGKILL);
  };
  EXPECT_EXIT(killedWhileWriting(), ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_EQ(entriesIn(dir_), entries);
}
#endif

// In a shared sticky directory a link of another user is not followed, as
// the kernel's protected-links rule has it; one's own link is.
TEST_F(PlatformFiles, ForeignLinkInStickyDirectoryIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const fs::path shared = dir_ / "shared";
  fs::create_directory(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  const std::string link = (shared / "x.pov").string();
  fs::create_symlink(path("c.txt"), link);
  std::string real, why;
  bool absent = true;
  EXPECT_TRUE(platform::resolveTarget(link, real, why, absent));
  EXPECT_FALSE(absent);
  EXPECT_EQ(fs::path(real), fs::canonical(path("c.txt")));
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(platform::resolveTarget(link, real, why, absent));
  EXPECT_FALSE(why.empty());
}
#endif
