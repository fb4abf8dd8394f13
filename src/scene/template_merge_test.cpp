/*
 * Checks how a template is split at its marker line and how a missing or quoted marker is
 * reported. Templates are short strings read through TemplateLines, which keeps its place between
 * calls. The tables mostly probe the comment tracking, which decides whether a marker line counts.
 */
#include "scene/template_merge.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The text before the marker and the text after it, as the two copies give.
std::pair<std::string, std::string> copyBoth(const std::string& text) {
  // Both copies must share one TemplateLines: the first reads and drops the marker line, and the
  // second carries on behind it. Comment tracking starts afresh with the second copy, which also
  // stops at a further marker, so anything after that appears in neither text.
  std::istringstream in(text);
  TemplateLines lines(in);
  std::ostringstream before, after;
  copyTemplateUntilMarker(before, lines);
  copyTemplateUntilMarker(after, lines);
  return {before.str(), after.str()};
}

}  // namespace

TEST(CopyTemplate, SplitsAtTheMarkerOutsideComments) {
  const struct {
    const char* text;
    const char* before;
    const char* after;
  } cases[] = {
      {"A\n#include swatcher\nB\n", "A\n", "B\n"},
      {"A\n  #InClUdE SwAtChEr // here\nB", "A\n", "B\n"},
      {"A\n#include  swatcher\nB\n", "A\n#include  swatcher\nB\n", ""},
      {"A\n#include \"swatcher\"\nB\n", "A\n#include \"swatcher\"\nB\n", ""},
      {"// #include swatcher\nB\n", "", "B\n"},
      {"/*\n#include swatcher\n*/\n#include swatcher\nB\n", "/*\n#include swatcher\n*/\n", "B\n"},
      {"/* #include swatcher\nB\n", "", "B\n"},  // the opening line itself is still tested
      // "//" inside an opened comment stops the scan: its "*/" is not seen.
      {"/* x // */\n#include swatcher\n*/\n#include swatcher\nC\n",
       "/* x // */\n#include swatcher\n*/\n", "C\n"},
      {"\"/*\"\n#include swatcher\n", "\"/*\"\n#include swatcher\n", ""},
      {"*/\n#include swatcher\n/*\n#include swatcher\nD\n", "*/\n#include swatcher\n/*\n", "D\n"},
      {"/*/\n#include swatcher\nE\n", "/*/\n", "E\n"},  // opens and closes
      {"*/*\n#include swatcher\nE\n", "*/*\n", "E\n"},  // closes and opens: depth 0
      {"/**//\n#include swatcher\n", "/**//\n", ""},
      {"A\n#include swatcher\nB\n#include swatcher\nC\n", "A\n", "B\n"},
      {"no marker\n", "no marker\n", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    auto [before, after] = copyBoth(c.text);
    EXPECT_EQ(before, c.before) << c.text;
    EXPECT_EQ(after, c.after) << c.text;
  }
}

// The limit is 254 characters: 300 become 254 and 46, each written with its own newline, while a
// line of exactly 254 stays whole with no empty piece after it.
TEST(CopyTemplate, LongLinesComeInPieces) {
  std::string line(300, 'x');
  auto [before, after] = copyBoth(line + "\n" + std::string(254, 'y') + "\n");
  EXPECT_EQ(before, std::string(254, 'x') + "\n" + std::string(46, 'x') + "\n" +
                        std::string(254, 'y') + "\n");
  EXPECT_EQ(after, "");
}

// Line numbers start at 1, leaving 0 free for "none". A quoted marker is noted but doesn't end the
// search, so both results can be set at once.
TEST(FindTemplateMarker, TellsAMissingOrQuotedMarker) {
  const struct {
    const char* text;
    bool found;
    std::uint32_t quotedLine;
  } cases[] = {
      {"A\n#include swatcher\nB\n", true, 0},
      {"A\nB\n", false, 0},
      {"A\n#include \"swatcher\"\nB\n", false, 2},
      {"#INCLUDE  \"Swatcher.inc\"\n#include swatcher\n", true, 1},
      {"/*\n#include \"swatcher\"\n#include swatcher */\nB\n", false, 0},  // in a comment
      {"#include swatcher\n#include \"swatcher\"\n", true, 0},  // after the marker: not looked at
      {"#include \"colors.inc\"\n", false, 0},
  };
  for (const auto& c : cases) {
    // Each search uses up its lines as far as the marker or the end, so every case needs a new
    // stream.
    std::istringstream in(c.text);
    TemplateLines lines(in);
    const TemplateMarker marker = findTemplateMarker(lines);
    EXPECT_EQ(marker.found, c.found) << c.text;
    EXPECT_EQ(marker.quotedLine, c.quotedLine) << c.text;
  }
}
