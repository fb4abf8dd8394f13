#include "driver/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

TEST(Console, PagePromptAfterEachScreenful) {
  std::ostringstream out;
  std::istringstream in;
  int keys = 0;
  PageKeyboard keyboard{[] { return 25; }, [&keys] { ++keys; }};
  Console console(out, in, false, &keyboard);
  for (int i = 0; i < 23; ++i) console.pauseAfterLine(true);
  EXPECT_EQ(keys, 0);
  console.pauseAfterLine(true);  // the 24th counted line
  EXPECT_EQ(keys, 1);
  EXPECT_EQ(out.str(), ">>> Press a key \r                \r");
  for (int i = 0; i < 100; ++i) console.pauseAfterLine(false);
  EXPECT_EQ(keys, 1);
  for (int i = 0; i < 24; ++i) console.pauseAfterLine(true);
  EXPECT_EQ(keys, 2);
}

TEST(Console, TinyWindowPromptsAfterEveryLine) {
  std::ostringstream out;
  std::istringstream in;
  int keys = 0;
  PageKeyboard keyboard{[] { return 2; }, [&keys] { ++keys; }};
  Console console(out, in, false, &keyboard);
  for (int i = 0; i < 3; ++i) console.pauseAfterLine(true);
  EXPECT_EQ(keys, 3);
}

TEST(Console, NoKeyboardNoPrompt) {
  std::ostringstream out;
  std::istringstream in;
  Console console(out, in, false, nullptr);
  for (int i = 0; i < 100; ++i) console.pauseAfterLine(true);
  EXPECT_EQ(out.str(), "");
}

TEST(Console, AnswersSkipOtherCharactersAndEndAsNo) {
  std::ostringstream out;
  std::istringstream in(" x?\nN yes nay");
  Console console(out, in, false, nullptr);
  EXPECT_EQ(console.readAnswer(), 'n');
  EXPECT_EQ(console.readAnswer(), 'y');  // "yes": the e and s wait for the next prompt
  EXPECT_EQ(console.readAnswer(), 'n');  // ... which drops them and takes the n of "nay"
  EXPECT_EQ(console.readAnswer(), 'a');
  EXPECT_EQ(console.readAnswer(), 'y');  // the y of "nay"
  EXPECT_EQ(console.readAnswer(), 'n');  // end of input
  EXPECT_EQ(console.readAnswer(), 'n');
}

// With block writes the text reaches the stream only as a whole block, or
// before anything else can show or wait: a flush, a notice, a diagnostic, a
// question, the end of the console. A terminal still sees every write.
TEST(Console, BlockWritesKeepTextUntilItMustShow) {
  struct Case {
    const char* what;
    std::function<void(Console&)> action;
  };
  const Case cases[] = {
      {"flush", [](Console& c) { c.flush(); }},
      {"notice", [](Console& c) { c.notice("passed over"); }},
      {"diagnostic", [](Console& c) { c.diagnostic("cannot open"); }},
      {"answer read", [](Console& c) { (void)c.readAnswer(); }},
      {"blocks turned off", [](Console& c) { c.setBlockWrites(false); }},
  };
  for (const Case& c : cases) {
    std::ostringstream out, notices;
    std::istringstream in("y");
    Console console(out, in, false, nullptr, &notices);
    console.setBlockWrites(true);
    console.write("/lib/a.inc");
    console.endLine();
    console.line("  T_A");
    EXPECT_EQ(out.str(), "") << c.what;
    c.action(console);
    EXPECT_EQ(out.str(), "/lib/a.inc\n  T_A\n") << c.what;
  }

  std::ostringstream out;
  std::istringstream in;
  {
    Console console(out, in, false, nullptr);
    console.setBlockWrites(true);
    const std::string piece(1000, 'x');
    std::size_t written = 0;
    while (written + piece.size() < kConsoleBlockBytes) {
      console.write(piece);
      written += piece.size();
    }
    EXPECT_EQ(out.str(), "");
    console.write(piece);  // no room for it: the block goes whole first
    EXPECT_EQ(out.str(), std::string(written, 'x'));
    console.write(std::string(kConsoleBlockBytes, 'y'));  // too long for any block
    EXPECT_EQ(out.str().size(), written + piece.size() + kConsoleBlockBytes);
    console.line("rest");
    EXPECT_EQ(out.str().size(), written + piece.size() + kConsoleBlockBytes);
  }
  EXPECT_EQ(out.str().substr(out.str().size() - 5), "rest\n");  // sent as the console ends

  std::ostringstream shown;
  Console terminal(shown, in, true, nullptr);
  terminal.setBlockWrites(true);
  terminal.line("at once");
  EXPECT_EQ(shown.str(), "at once\n");
}
