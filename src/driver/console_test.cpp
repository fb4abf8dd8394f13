#include "driver/console.h"

#include <gtest/gtest.h>

#include <sstream>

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
