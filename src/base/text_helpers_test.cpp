/*
 * Feeds literal strings to the token, trimming, path and character helpers and compares what comes
 * back, with no state shared between the tests. The tokenizer tests go through one local helper
 * that drains a whole line and itself checks that nothing is left over. Expected paths that were
 * cut take their separator from the platform, because the join after the cut uses it.
 */
#include "base/text_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

std::vector<std::string> tokens(std::string_view line, std::size_t maxLength = 254) {
  std::vector<std::string> result;
  std::string token;
  while (nextToken(line, &token, maxLength)) result.push_back(token);
  // Trailing blanks must be consumed by the very call that returns false, or this fails.
  EXPECT_TRUE(line.empty());
  return result;
}

}  // namespace

TEST(NextToken, SplitsWordsAndSingleCharacters) {
  const struct {
    // A std::string rather than a C string, so that the case with an embedded NUL keeps all three
    // bytes.
    std::string line;
    std::vector<std::string> expected;
  } cases[] = {
      {"  #declare Foo=texture{ T_1 }", {"#", "declare", "Foo", "=", "texture", "{", "T_1", "}"}},
      {"<1,2>", {"<", "1", ",", "2", ">"}},
      {"12ab", {"12ab"}},
      {"ab\xE4"
       "cd",
       {"ab", "cd"}},
      {std::string("a\0b", 3), {"a", "b"}},
      {" \t\r ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(tokens(c.line), c.expected) << "line: " << c.line;
}

TEST(NextToken, CutsLongWordsAtTheBufferSize) {
  std::string word(300, 'a');
  // One place of the 254 is held back, so 300 letters split into 253 and 47, the rest coming from
  // the next call.
  std::vector<std::string> parts = tokens(word, 254);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].size(), 253u);
  EXPECT_EQ(parts[1].size(), 47u);

  std::string_view line = word;  // without a buffer the whole word goes
  EXPECT_TRUE(nextToken(line, nullptr, 0));
  EXPECT_TRUE(line.empty());
}

TEST(TrimBlanks, RemovesOnlyBlanks) {
  EXPECT_EQ(trimBlanks("  a b  "), "a b");
  EXPECT_EQ(trimBlanks("   "), "");
  EXPECT_EQ(trimBlanks("\ta "), "\ta");
}

TEST(ShortenForDisplay, CutsTheDirectoryToFit) {
  std::string dir = "/povray/include/textures/metals/polished/samples/set1/";
  std::string path = dir + "metals.lst";
  ASSERT_EQ(path.size(), 64u);
  // The loop counts ".." and the joining separator: 64 + 2 + 1 = 67, so nine characters
  // ("les/set1/") leave the directory to reach 58.
  std::string shortened = shortenForDisplay(path, 58);
  const std::string separator(1, platform::separator());  // the join after ".."
  EXPECT_EQ(shortened,
            "/povray/include/textures/metals/polished/samp.." + separator + "metals.lst");
  EXPECT_EQ(shortened.size(), 58u);

  std::string exact(58, 'x');
  EXPECT_EQ(shortenForDisplay(exact, 58), exact);
  std::string longer = "/" + std::string(50, 'd') + "/abc.lst";  // 59 characters
  EXPECT_EQ(shortenForDisplay(longer, 58).size(), 58u);
  EXPECT_NE(shortenForDisplay(longer, 58).find(".." + separator + "abc.lst"), std::string::npos);

  // A cut that would fall inside a character of a UTF-8 name takes the
  // whole character: the cut falls before the first byte of "日".
  std::string wide = "/" + std::string(43, 'd') +
                     "\xE6\x97\xA5"
                     "a/abc.lst";  // 56 bytes
  // Four bytes must go, which leaves only \xE6 of the character; that byte is dropped too, so the
  // result has 54 bytes, one under the limit.
  EXPECT_EQ(shortenForDisplay(wide, 55), "/" + std::string(43, 'd') + ".." + separator + "abc.lst");
}

TEST(IsStarName, LooksAtTheNamePartOnly) {
  for (const char* yes : {"*", "*.lst", "*.*", "/lists/*.lst"}) EXPECT_TRUE(isStarName(yes)) << yes;
  for (const char* no : {"*x.lst", "?.lst", "a*.lst", "*/a.lst"})
    EXPECT_FALSE(isStarName(no)) << no;
}

TEST(ReplaceExtension, ReplacesOrAdds) {
  EXPECT_EQ(replaceExtension("out.txt", ".pov"), "out.pov");
  EXPECT_EQ(replaceExtension("out", ".pov"), "out.pov");
  // The dot in the directory must not be taken for the start of an extension.
  EXPECT_EQ(replaceExtension("dir.x/out", ".lst"), "dir.x/out.lst");
  EXPECT_EQ(replaceExtension("*", ".pov"), "*.pov");
}

TEST(TextChecks, PovIdentifiers) {
  const struct {
    std::string_view text;
    bool expected;
  } cases[] = {
      {"T_Stone1", true}, {"_x", true},   {"a", true},       {"", false},      {"1abc", false},
      {"a b", false},     {"a,b", false}, {"Jade }", false}, {"a\xE4", false}, {"x\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isPovIdentifier(c.text), c.expected) << "text: " << c.text;
}

TEST(TextChecks, ControlCharactersShownInCaretForm) {
  EXPECT_FALSE(hasControlCharacter("a b\xC3\xA4~"));
  EXPECT_TRUE(hasControlCharacter("a\tb"));
  EXPECT_TRUE(hasControlCharacter("a\x7F"));
  // Every byte value at every place of texts shorter and longer than the
  // eight or sixteen bytes looked at together.
  for (const std::size_t size : {7, 8, 15, 16, 19, 40}) {
    // Size 19 makes the last sixteen bytes overlap the first block, and 15 leaves seven bytes for
    // the single-byte loop after one step of eight.
    for (int c = 0; c < 256; ++c) {
      for (std::size_t at = 0; at < size; ++at) {
        std::string text(size, 'a');
        text[at] = static_cast<char>(c);
        EXPECT_EQ(hasControlCharacter(text), c < 32 || c == 127)
            << c << " at " << at << " of " << size;
      }
    }
  }
  EXPECT_FALSE(hasControlCharacter(std::string(40, '\xFF')));
  // Nine bytes stay below the sixteen-byte path, so the eight-byte arithmetic meets values
  // bordering the control ranges on every build.
  EXPECT_FALSE(hasControlCharacter("\x80\x9F\xA0\x7E !~\xFF\x80"));
  EXPECT_EQ(terminalSafe("plain \xC3\xA4 text"), "plain \xC3\xA4 text");
  // The caret letter is the code plus 64: 10 gives J, 27 gives [ and 13 gives M, while 127 has its
  // own case.
  EXPECT_EQ(terminalSafe("a\nb\x1B[2Jc\x7F\rd"), "a^Jb^[[2Jc^?^Md");
  EXPECT_EQ(terminalSafe(std::string_view("x\0y", 3)), "x^@y");
}
