#include "driver/program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "base/memory_file_system.h"
#include "platform/platform.h"

namespace {

// The root of the in-memory tree, in a form that no system takes for an
// option.
std::string root() { return platform::slashMayStartPath() ? "/m/" : "C:/m/"; }

struct RunResult {
  std::string console;
  int status;
};

RunResult run(MemoryFileSystem& fs, const std::vector<std::string>& args, std::istream& in) {
  std::vector<std::string> words{root() + "bin/swatcher"};
  for (const std::string& arg : args) words.push_back(arg);
  std::ostringstream out;
  Console console(out, in, false, nullptr);
  const int status = runProgram(words, console, fs);
  console.flush();
  return {out.str(), status};
}

RunResult run(MemoryFileSystem& fs, const std::vector<std::string>& args,
              const std::string& answers = "") {
  std::istringstream in(answers);
  return run(fs, args, in);
}

// Answers that do something to the files when the program reads character
// |actAt| of them, as another program might while the user makes up their
// mind.
class AnswersThatAct : public std::streambuf {
 public:
  AnswersThatAct(std::string answers, std::function<void()> act, std::size_t actAt = 0)
      : answers_(std::move(answers)), act_(std::move(act)), actAt_(actAt) {}

 protected:
  int_type underflow() override {
    if (act_ && pos_ == actAt_) {
      act_();
      act_ = nullptr;
    }
    if (pos_ >= answers_.size()) return traits_type::eof();
    setg(&answers_[pos_], &answers_[pos_], &answers_[pos_] + 1);
    ++pos_;
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string answers_;
  std::function<void()> act_;
  std::size_t actAt_;
  std::size_t pos_ = 0;
};

// Two sources, a list file, a template and old outputs of earlier runs.
void addLibrary(MemoryFileSystem& fs) {
  const std::string r = root();
  fs.addDirectory(r + "bin");
  fs.addFile(r + "lib/a.inc", "#declare Red = texture { }\n#declare Blue = texture { }\n");
  fs.addFile(r + "lib/b.inc", "#declare Jade = texture { }\n");
  fs.addFile(r + "lib/old.lst", r + "lib/a.inc, Red\n" + r + "lib/b.inc, Jade\n");
  fs.addFile(r + "lib/tpl.pov", "A\n#include swatcher\nB\n");
  for (const char* name :
       {"all.pov", "all.ini", "all.lst", "a.pov", "a.ini", "a.lst", "a.html", "tpl.ini"})
    fs.addFile(r + "out/" + name, std::string("old ") + name);
}

std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

}  // namespace

// Fails each file operation of a run in turn: every old file must stay as it
// was or hold exactly what a run without faults writes, no temporary file
// may be left, and a file that did not get its new text must be reported.
TEST(Program, EveryFailedFileOperationLeavesOldFilesAndNoTemporaries) {
  const std::string r = root();
  const struct {
    std::vector<std::string> args;
  } runs[] = {
      {{r + "lib/*.inc", "-O" + r + "out/all", "@" + r + "out/all"}},
      {{r + "lib/*.inc", "-O" + r + "out/*", "@" + r + "out/*"}},
      {{r + "lib/*.inc", "-O" + r + "out/*", "/G"}},
      {{"@" + r + "lib/*.lst", "-O" + r + "out/*"}},
      {{r + "lib/*.inc", "/T" + r + "lib/tpl.pov", "-O" + r + "out/tpl"}},
  };
  const std::string answers = "a a a a a a";
  for (const auto& c : runs) {
    const std::string name = c.args[0] + " " + c.args[1];
    MemoryFileSystem clean;
    addLibrary(clean);
    const std::map<std::string, std::string> before = clean.files();
    run(clean, c.args, answers);
    const std::size_t operations = clean.operationCount();
    const std::map<std::string, std::string> expected = clean.files();
    ASSERT_GT(operations, 2u) << name;

    for (std::size_t n = 1; n <= operations; ++n) {
      MemoryFileSystem fs;
      addLibrary(fs);
      fs.failOperation(n);
      const RunResult result = run(fs, c.args, answers);
      const std::map<std::string, std::string> after = fs.files();
      bool anyKeptOld = false;
      for (const auto& [path, content] : before)
        EXPECT_TRUE(after.count(path)) << name << ", operation " << n << ": lost " << path;
      for (const auto& [path, content] : after) {
        const auto old = before.find(path);
        const auto fresh = expected.find(path);
        const bool isOld = old != before.end() && old->second == content;
        const bool isNew = fresh != expected.end() && fresh->second == content;
        EXPECT_TRUE(isOld || isNew) << name << ", operation " << n << ": " << path;
        if (fresh != expected.end() && !isNew) anyKeptOld = true;
      }
      for (const auto& [path, content] : expected)
        if (!after.count(path)) anyKeptOld = true;
      // The files a pair writes are all new or all old.
      auto written = [&](const std::string& path) {
        const auto old = before.find(path);
        return expected.count(path) && (old == before.end() || old->second != expected.at(path));
      };
      auto isNew = [&](const std::string& path) {
        const auto now = after.find(path);
        return now != after.end() && now->second == expected.at(path);
      };
      for (const auto& [path, content] : expected) {
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".pov") != 0) continue;
        const std::string stem = path.substr(0, path.size() - 4);
        for (const char* sibling : {".ini", ".html"}) {
          if (written(path) && written(stem + sibling)) {
            EXPECT_EQ(isNew(path), isNew(stem + sibling))
                << name << ", operation " << n << ": " << stem << sibling;
          }
        }
      }
      if (anyKeptOld) {
        EXPECT_NE(result.console.find(">>> Error"), std::string::npos)
            << name << ", operation " << n << ":\n"
            << result.console;
      }
    }
  }
}

// An "all" answer holds for its kind of file only: given at the first render
// settings question, it answers the later ones, while each scene is asked
// about.
TEST(Program, AllAtTheIniQuestionHoldsForLaterStarPairs) {
  const std::string r = root();
  MemoryFileSystem fs;
  addLibrary(fs);
  fs.addFile(r + "out/b.pov", "old b.pov");
  fs.addFile(r + "out/b.ini", "old b.ini");
  const RunResult result = run(fs, {r + "lib/*.inc", "-O" + r + "out/*"}, "y a y");
  EXPECT_EQ(countOf(result.console, ">>> The output file"), 2u) << result.console;
  EXPECT_EQ(countOf(result.console, ">>> The inifile"), 1u) << result.console;
  std::string text;
  ASSERT_TRUE(fs.read(r + "out/b.ini", text));
  EXPECT_NE(text, "old b.ini");
  EXPECT_NE(result.console.find("Written 3 textures to 2 POV files."), std::string::npos)
      << result.console;
}

// A list file of a "*" run whose rename fails counts none of its names.
TEST(Program, StarListFileThatFailsCountsNothing) {
  const std::string r = root();
  MemoryFileSystem fs;
  addLibrary(fs);
  fs.failRenameOnto(r + "out/b.lst");
  const RunResult result = run(fs, {r + "lib/*.inc", "@" + r + "out/*"}, "y");
  EXPECT_NE(result.console.find(">>> Error writing the list file \"" + r + "out/b.lst\"!"),
            std::string::npos)
      << result.console;
  EXPECT_NE(result.console.find("Written 2 textures to 1 list file."), std::string::npos)
      << result.console;
}

// When a file of a pair (with its catalogue page) cannot be put in place, the
// message names that file.
TEST(Program, FailedRenameNamesItsFile) {
  const std::string r = root();
  const struct {
    const char* target;
    const char* message;
  } cases[] = {
      {"out/new.pov", ">>> Error writing the outputfile \""},
      {"out/new.ini", ">>> Error writing the ini file \""},
      {"out/new.html", ">>> Error writing the catalogue page \""},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    addLibrary(fs);
    fs.failRenameOnto(r + c.target);
    const RunResult result = run(fs, {r + "lib/*.inc", "-O" + r + "out/new", "/G"});
    EXPECT_NE(result.console.find(c.message + r + c.target + "\"!"), std::string::npos)
        << c.target << ":\n"
        << result.console;
    EXPECT_NE(result.console.find("Nothing done."), std::string::npos) << c.target;
    EXPECT_EQ(result.status, 1) << c.target;
  }
}

// The exit status and the standard error lines of one command line each, as
// the README and the manual page give them.
TEST(Program, ExitStatusAndDiagnosticsPerCommandLine) {
  if (!platform::posixConventions()) GTEST_SKIP() << "statuses and diagnostics of POSIX systems";
  const std::string r = root();
  const struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string answers;
    int status;
    std::string errors;
    std::string inConsole;  // a piece the console text must hold
  } cases[] = {
      {"no words: usage screen", {}, "", 2, "", "Syntax: "},
      {"nothing to do",
       {"-R", "-Oout"},
       "",
       2,
       "swatcher: nothing to do: no source files or list files given\n",
       "Syntax: "},
      {"usage asked for", {"/?", r + "lib/*.inc"}, "", 0, "", "Syntax: "},
      {"version", {"--version"}, "", 0, "", "SWATCHER"},
      {"scan", {r + "lib/*.inc"}, "", 0, "", "Found 3 textures"},
      {"nothing found", {r + "lib/*.none"}, "", 0, "", "No textures found"},
      {"scene written", {r + "lib/*.inc", "-O" + r + "out/new"}, "", 0, "", "Written POV file"},
      {"question declined",
       {r + "lib/*.inc", "-O" + r + "out/all"},
       "n",
       0,
       "",
       "Overwrite (y)es/(n)o/(a)ll ? "},
      {"--no-clobber",
       {"--no-clobber", r + "lib/*.inc", "-O" + r + "out/all"},
       "",
       0,
       "",
       "already exists.\n    Overwrite (y)es/(n)o/(a)ll ? n\n"},
      {"--yes",
       {r + "lib/*.inc", "--yes", "-O" + r + "out/all", "@" + r + "out/all"},
       "",
       0,
       "",
       "    Overwrite (y)es/(n)o/(a)ll ? a\n"},
      {"read-only target",
       {"--yes", r + "lib/*.inc", "-O" + r + "out/ro"},
       "",
       1,
       "swatcher: cannot create \"" + r + "out/ro.pov\": the file is read-only\n",
       ">>> Error creating the outputfile"},
      {"directory target",
       {r + "lib/*.inc", "@" + r + "out/dir"},
       "",
       1,
       "swatcher: cannot create \"" + r + "out/dir.lst\": it is a directory\n",
       ">>> Error creating the list file"},
      {"refused", {r + "lib/*.inc", "-O" + r + "s", "-T" + r + "s"}, "", 2, "", "same name"},
      {"path too long", {r + std::string(5000, 'x')}, "", 2, "", "is too long"},
      {"missing directory",
       {r + "nodir/*.inc"},
       "",
       0,
       "swatcher: no such directory \"" + r + "nodir/\" for \"" + r + "nodir/*.inc\"\n",
       "No textures found"},
      {"directory as input",
       {r + "lib"},
       "",
       0,
       "swatcher: \"" + r + "lib\" is a directory; did you mean \"" + r + "lib/*.inc\"?\n",
       ""},
      {"mistyped option",
       {"--colors", r + "lib/*.inc"},
       "",
       0,
       "swatcher: unknown option \"--colors\"; did you mean \"/COLORS\"?\n",
       "Found 3 textures"},
      {"end of options", {"--", "--colors"}, "", 0, "", "No textures found"},
      {"template without a marker",
       {r + "lib/*.inc", "-T" + r + "lib/plain", "-O" + r + "out/new"},
       "",
       0,
       "swatcher: template \"" + r +
           "lib/plain.pov\" has no line #include swatcher; the "
           "selection code goes at its end\n",
       "Written POV file"},
      {"template with a quoted marker",
       {r + "lib/*.inc", "-T" + r + "lib/quoted", "-O" + r + "out/new"},
       "",
       0,
       "swatcher: template \"" + r +
           "lib/quoted.pov\", line 2: #include \"swatcher\" is no "
           "marker; write #include swatcher without quotes\n"
           "swatcher: template \"" +
           r +
           "lib/quoted.pov\" has no line #include swatcher; the "
           "selection code goes at its end\n",
       "Written POV file"},
      {"missing template",
       {r + "lib/*.inc", "-T" + r + "lib/none", "-O" + r + "out/new"},
       "",
       1,
       "",
       "doesn't exist"},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    addLibrary(fs);
    fs.addFile(r + "out/ro.pov", "old");
    fs.setReadOnly(r + "out/ro.pov", true);
    fs.addDirectory(r + "out/dir.lst");
    fs.addFile(r + "lib/plain.pov", "sphere { 0, 1 }\n");
    fs.addFile(r + "lib/quoted.pov", "A\n#include \"swatcher\"\n");
    std::vector<std::string> words{r + "bin/swatcher"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::ostringstream out, errors;
    std::istringstream in(c.answers);
    Console console(out, in, false, nullptr, &errors);
    const int status = runProgram(words, console, fs);
    console.flush();
    EXPECT_EQ(status, c.status) << c.what;
    EXPECT_EQ(errors.str(), c.errors) << c.what;
    EXPECT_NE(out.str().find(c.inConsole), std::string::npos) << c.what << ":\n" << out.str();
  }
}

// A file that fails while it is written fails the run; without a reason
// from the system the line names only the file.
TEST(Program, WriteFailureEndsWithStatusOne) {
  if (!platform::posixConventions()) GTEST_SKIP() << "statuses and diagnostics of POSIX systems";
  const std::string r = root();
  MemoryFileSystem fs;
  addLibrary(fs);
  fs.failOperation(3);  // after creating the scene and INI files: the scene text
  std::ostringstream out, errors;
  std::istringstream in;
  Console console(out, in, false, nullptr, &errors);
  const int status =
      runProgram({r + "bin/swatcher", r + "lib/*.inc", "-O" + r + "out/new"}, console, fs);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(errors.str(), "swatcher: cannot write \"" + r + "out/new.pov\"\n");
}

// A file that cannot be read to its end is reported with the system's reason
// and counts as not read; the run goes on, and no old file is changed by
// what was half read.
TEST(Program, ReadErrorsAreReportedAndTheRunGoesOn) {
  const std::string r = root();
  // The test runner may name the configuration file to use.
  const char* chosen = std::getenv("SWATCHER_CONFIG");
  const std::string config =
      chosen && platform::searchesConfigDirectories() ? chosen : r + "bin/swatcher.ini";
  const std::string reason = std::make_error_code(std::errc::io_error).message();
  const struct {
    std::string failing;
    std::vector<std::string> args;
    std::string summary;
    std::vector<std::string> unchanged;
  } cases[] = {
      {r + "lib/b.inc",
       {r + "lib/*.inc", "-O" + r + "out/all", "@" + r + "out/all"},
       "Written 2 textures to POV file",
       {}},
      {r + "lib/old.lst", {"@" + r + "lib/old.lst", "-O" + r + "out/*"}, "No textures found", {}},
      {r + "lib/tpl.pov",
       {r + "lib/a.inc", "/T" + r + "lib/tpl.pov", "-O" + r + "out/tpl"},
       "Nothing done.",
       {"out/tpl.ini"}},
      {config, {r + "lib/a.inc", "-O" + r + "out/all"}, "Written 2 textures", {}},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    addLibrary(fs);
    fs.addFile(config, "WIDTH = 640\nHEIGHT = 480\n");
    std::vector<std::string> before(c.unchanged.size());
    for (std::size_t k = 0; k < c.unchanged.size(); ++k) fs.read(r + c.unchanged[k], before[k]);
    fs.failReading(c.failing);
    const RunResult result = run(fs, c.args, "a a a");
    EXPECT_NE(result.console.find(">>> error reading \""), std::string::npos) << c.failing << ":\n"
                                                                              << result.console;
    EXPECT_NE(result.console.find(c.summary), std::string::npos) << c.failing << ":\n"
                                                                 << result.console;
    // The path is shown as the run formed it (made absolute for a list file).
    const std::string name = c.failing.substr(c.failing.rfind('/') + 1);
    EXPECT_NE(result.console.find(name + "\": " + reason), std::string::npos) << c.failing << ":\n"
                                                                              << result.console;
    for (std::size_t k = 0; k < c.unchanged.size(); ++k) {
      std::string now;
      EXPECT_TRUE(fs.read(r + c.unchanged[k], now) && now == before[k])
          << c.failing << ": " << c.unchanged[k];
    }
    for (const auto& [path, content] : fs.files())
      EXPECT_EQ(path.find(".tmp"), std::string::npos) << c.failing << ": left " << path;
  }
  // The unreadable configuration file gives neither settings nor lines.
  MemoryFileSystem fs;
  addLibrary(fs);
  fs.addFile(config, "WIDTH = 640\nHEIGHT = 480\n");
  fs.failReading(config);
  run(fs, {r + "lib/a.inc", "-O" + r + "out/all"}, "a a");
  std::string ini;
  ASSERT_TRUE(fs.read(r + "out/all.ini", ini));
  EXPECT_EQ(ini.rfind(";Values from swatcher.ini\n;Values defined with swatcher\nWidth=320\n", 0),
            0u)
      << ini;
}

// The file replaced is the one the question named: a link changed while the
// user answers does not redirect the scene file.
TEST(Program, LinkChangedAtTheQuestionDoesNotRedirectTheFile) {
  const std::string r = root();
  MemoryFileSystem fs;
  addLibrary(fs);
  fs.addFile(r + "keep/secret.pov", "secret");
  fs.addFile(r + "keep/other.pov", "other");
  fs.addLink(r + "out/x.pov", r + "keep/secret.pov");
  AnswersThatAct answers("y", [&] { fs.addLink(r + "out/x.pov", r + "keep/other.pov"); });
  std::istream in(&answers);
  const RunResult result = run(fs, {r + "lib/*.inc", "-O" + r + "out/x"}, in);
  EXPECT_NE(result.console.find("already exists (a link to \"" + r + "keep/secret.pov\")."),
            std::string::npos)
      << result.console;
  std::string text;
  ASSERT_TRUE(fs.read(r + "keep/other.pov", text));
  EXPECT_EQ(text, "other");
  ASSERT_TRUE(fs.read(r + "keep/secret.pov", text));
  EXPECT_NE(text.find("#declare"), std::string::npos);
}

// A file made read-only while the program waits at its question is not
// replaced: the check is made again when the files are put in place, and
// the pair stays old as a whole.
TEST(Program, FileMadeReadOnlyWhileAskingIsLeftAlone) {
  const std::string r = root();
  MemoryFileSystem fs;
  addLibrary(fs);
  // Made read-only at the second question, after the scene file was opened.
  AnswersThatAct answers(
      "y y", [&] { fs.setReadOnly(r + "out/all.pov", true); }, 1);
  std::istream in(&answers);
  const RunResult result = run(fs, {r + "lib/*.inc", "-O" + r + "out/all"}, in);
  std::string text;
  ASSERT_TRUE(fs.read(r + "out/all.pov", text));
  EXPECT_EQ(text, "old all.pov");
  ASSERT_TRUE(fs.read(r + "out/all.ini", text));
  EXPECT_EQ(text, "old all.ini");
  EXPECT_NE(result.console.find(">>> Error writing the outputfile"), std::string::npos)
      << result.console;
  EXPECT_NE(result.console.find("Nothing done."), std::string::npos);
}

// Outputs that would overwrite the template, or name no file, are refused
// before anything is read or written.
TEST(Program, RefusedOutputs) {
  const std::string r = root();
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{r + "lib/*.inc", "-T" + r + "out/tp.ini", "-O" + r + "out/tp"},
       "The output file and template file have the same name!"},
      {{r + "lib/*.inc", "-O" + r + "out/"}, "it has no file name!"},
      {{r + "lib/*.inc", "@" + r + "out/"}, "it has no file name!"},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    addLibrary(fs);
    fs.addFile(r + "out/tp.ini", "template");
    const std::map<std::string, std::string> before = fs.files();
    const RunResult result = run(fs, c.args, "y y y");
    EXPECT_NE(result.console.find(c.message), std::string::npos) << c.args.back() << ":\n"
                                                                 << result.console;
    EXPECT_EQ(fs.files(), before) << c.args.back();
  }
}
