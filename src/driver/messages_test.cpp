#include "driver/messages.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct Screen {
  std::ostringstream out;
  std::istringstream in;
  int keys = 0;
  PageKeyboard keyboard{[] { return 3; }, [this] { ++keys; }};
  Console console{out, in, false, &keyboard};
  explicit Screen(const std::string& answers = "") : in(answers) {}
};

}  // namespace

// With /P a listing stops behind the page prompt every screenful (a window
// of three rows: after two lines), and not at all without it.
TEST(ConsoleReporter, ListingPagesOnlyWhenAsked) {
  const std::string pause = std::string(kPagePrompt) + std::string(kPromptBlanking);
  for (const bool paging : {true, false}) {
    Screen screen;
    ConsoleReporter reporter(screen.console, paging);
    reporter.sourceListed("/lib/a.inc", "  A\n  B\n  C\n  D\n");
    reporter.listFileRead("/lib/x.lst");
    EXPECT_EQ(screen.out.str(),
              paging ? "/lib/a.inc\n  A\n  B\n" + pause + "  C\n  D\n" + pause + "/lib/x.lst\n"
                     : "/lib/a.inc\n  A\n  B\n  C\n  D\n/lib/x.lst\n")
        << paging;
    EXPECT_EQ(screen.keys, paging ? 2 : 0);
  }
}

// "a" answers every later question of the same kind of file; other kinds
// are still asked, and "n" declines.
TEST(ConsoleReporter, AllAnswerHoldsPerKind) {
  Screen screen("a n y");
  ConsoleReporter reporter(screen.console, false);
  EXPECT_TRUE(reporter.mayReplace(FileKind::Scene, "x.pov", ""));
  EXPECT_TRUE(reporter.mayReplace(FileKind::Scene, "y.pov", ""));
  EXPECT_FALSE(reporter.mayReplace(FileKind::RenderSettings, "x.ini", ""));
  EXPECT_TRUE(reporter.mayReplace(FileKind::List, "x.lst", ""));
  EXPECT_TRUE(reporter.mayReplace(FileKind::Scene, "z.pov", ""));
  EXPECT_EQ(screen.out.str(),
            "\n>>> The output file \"x.pov\" already exists.\n"
            "    Overwrite (y)es/(n)o/(a)ll ? "
            ">>> The inifile \"x.ini\" already exists.\n"
            "    Overwrite (y)es/(n)o/(a)ll ? "
            "\n>>> The list file \"x.lst\" already exists.\n"
            "    Overwrite (y)es/(n)o/(a)ll ? ");
}
