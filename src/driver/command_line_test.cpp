/*
 * Checks the path from command-line words to finished settings, mostly through a table whose rows
 * pair a list of words with a condition on the result. Two smaller tests call applyConfigLine and
 * readNumber directly, since the parse helper's program path leads to no configuration file. The
 * expected values lean on the defaults of RunSettings, so a changed default shows up in many rows
 * that expect a word to be ignored.
 */
#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// Runs parseSettings as the program would, with a program path put in front because words[0] is
// not read as an option. Its directory does not exist, so no configuration file on the test
// machine can colour the result. The words are taken by value, which leaves the caller's table row
// untouched by the insertion. |nameAllowed| starts as false, so the check also proves that
// parseSettings sets it.
RunSettings parse(std::vector<std::string> words) {
  words.insert(words.begin(), "/nonexistent-dir/swatcher");
  RunSettings settings;
  bool nameAllowed = false;
  parseSettings(settings, words, nameAllowed);
  EXPECT_TRUE(nameAllowed);
  return settings;
}

}  // namespace

TEST(ParseSettings, Defaults) {
  RunSettings s = parse({});
  // The path is settled from the program's name even though there is no such file to read.
  EXPECT_EQ(s.configPath, "/nonexistent-dir/swatcher.ini");
  EXPECT_TRUE(s.inputPattern.empty());
  EXPECT_TRUE(s.listPath.empty());
  EXPECT_EQ(s.layout, LayoutMode::Grid4x3);
  // The sample count and the height are derived, not plain defaults: the 4 by 3 layout gives 12
  // samples, and 320 * 3 / 4 gives 240.
  EXPECT_EQ(s.samplesPerImage, 12u);
  EXPECT_EQ(s.imageWidth, 320u);
  EXPECT_EQ(s.imageHeight, 240u);
  EXPECT_EQ(s.background, BackgroundKind::Crackled);
  EXPECT_TRUE(s.antialias);
}

TEST(ParseSettings, WordTable) {
  // One row: the words without the program path, a condition that may look at several fields, and
  // a label printed when it fails. The order of words within a row matters, as later ones override
  // earlier ones.
  struct Case {
    std::vector<std::string> words;
    std::function<bool(const RunSettings&)> holds;
    const char* what;
  };
  // Where paths may start with "/", a row with a "/" word relies on the root directory having no
  // entry of that name. Some values traced: "/W101" gives 303 / 4 = 75. "/1" with "/W200" sets the
  // height to the width, so the 50 from "/H50" is lost. "/B65537" cut to 16 bits would be 1 and
  // pick Checkered. "/W65536" is one above kMaxDimension, so the default 320 stays.
  const Case cases[] = {
      {{"/Oout.txt"}, [](auto& s) { return s.outputPath == "out.pov"; }, "/O replaces extension"},
      {{"/Oout"}, [](auto& s) { return s.outputPath == "out.pov"; }, "/O adds extension"},
      {{"/Oout", "/O"}, [](auto& s) { return s.outputPath.empty(); }, "/O alone empties"},
      {{"@names"}, [](auto& s) { return s.listPath == "names.lst"; }, "@ list"},
      {{"@*"}, [](auto& s) { return s.listPath == "*.lst"; }, "@*"},
      {{"@names", "@"}, [](auto& s) { return s.listPath.empty(); }, "@ alone empties"},
      {{"a.inc", "b.pov", "c.lst", "d.txt"},
       [](auto& s) {
         // "a.inc" takes the pattern because it comes first; the next two go by their extensions,
         // and only "d.txt" depends on the platform.
         return s.inputPattern == "a.inc" && s.outputPath == "b.pov" && s.listPath == "c.lst" &&
                s.morePatterns == (platform::shellExpandsPatterns()
                                       ? std::vector<std::string>{"d.txt"}
                                       : std::vector<std::string>{});
       },
       "plain words (further ones are more files only where the shell expands patterns)"},
      {{"x.lst"},
       [](auto& s) { return s.inputPattern == "x.lst" && s.listPath.empty(); },
       "first plain word is the pattern"},
      {{"/Ttpl", "/3"},
       [](auto& s) { return s.templatePath == "tpl.pov" && s.layout == LayoutMode::Template; },
       "/T wins over /3"},
      {{"/Ttpl.inc"}, [](auto& s) { return s.templatePath == "tpl.inc"; }, "/T keeps extension"},
      {{"/4", "/W640"},
       [](auto& s) { return s.samplesPerImage == 108 && s.imageHeight == 480; },
       "/4 derives"},
      {{"/1", "/W200", "/H50"}, [](auto& s) { return s.imageHeight == 200; }, "/1 square"},
      {{"/W101"}, [](auto& s) { return s.imageHeight == 75; }, "height rounds down"},
      {{"/Ttpl", "/N20", "/H100"},
       [](auto& s) { return s.samplesPerImage == 20 && s.imageHeight == 100; },
       "template keeps"},
      {{"/B3"}, [](auto& s) { return s.background == BackgroundKind::Crackled; }, "/B3 ignored"},
      {{"/B01"}, [](auto& s) { return s.background == BackgroundKind::Checkered; }, "/B01"},
      {{"/B65537"},
       [](auto& s) { return s.background == BackgroundKind::Crackled; },
       "/B is not cut to 16 bits"},
      {{"/W0"}, [](auto& s) { return s.imageWidth == 320; }, "/W0 ignored"},
      {{"/Wabc"}, [](auto& s) { return s.imageWidth == 320; }, "/W without digits"},
      {{"/W640px"}, [](auto& s) { return s.imageWidth == 640; }, "/W stops at non-digit"},
      {{"/W-5"}, [](auto& s) { return s.imageWidth == 320; }, "negative ignored"},
      {{"/W65536"}, [](auto& s) { return s.imageWidth == 320; }, "too large ignored"},
      {{"/W65535"}, [](auto& s) { return s.imageWidth == 65535; }, "largest accepted"},
      {{"-a", "+A"}, [](auto& s) { return s.antialias; }, "+A last"},
      {{"+A", "-a"}, [](auto& s) { return !s.antialias; }, "-a last"},
      {{"/A", "-ANTI"}, [](auto& s) { return s.antialias; }, "only exact words switch"},
      {{"-colors"}, [](auto& s) { return s.kind == DeclarationKind::Color; }, "-colors"},
      {{"+Colors"}, [](auto& s) { return s.kind == DeclarationKind::Color; }, "+Colors"},
      {{"/C", "/COLORSX"},
       [](auto& s) { return s.kind == DeclarationKind::Texture; },
       "near misses"},
      {{"/KPIGMENTS"}, [](auto& s) { return s.kind == DeclarationKind::Pigment; }, "/KPIGMENTS"},
      {{"-kfinishes"}, [](auto& s) { return s.kind == DeclarationKind::Finish; }, "-kfinishes"},
      {{"+KNormals"}, [](auto& s) { return s.kind == DeclarationKind::Normal; }, "+KNormals"},
      {{"/COLORS", "/KMATERIALS"},
       [](auto& s) { return s.kind == DeclarationKind::Material; },
       "the last kind word wins"},
      {{"/KPIGMENTS", "/COLORS"},
       [](auto& s) { return s.kind == DeclarationKind::Color; },
       "/COLORS last"},
      {{"/COLORS", "/KTEXTURES"},
       [](auto& s) { return s.kind == DeclarationKind::Texture; },
       "/KTEXTURES undoes /COLORS"},
      {{"/KCOLORS"}, [](auto& s) { return s.kind == DeclarationKind::Color; }, "/KCOLORS"},
      {{"/MATERIALS", "/PIGMENTS"},
       [](auto& s) {
         // Only the letter after the slash picks the option. What follows "/M" becomes the
         // modifier text, while what follows "/P" is dropped.
         return s.kind == DeclarationKind::Texture && s.modifiers == "ATERIALS" && s.pausePerScreen;
       },
       "kind words without /K stay /M and /P"},
      {{"--kind=pigments"}, [](auto& s) { return s.kind == DeclarationKind::Pigment; }, "--kind="},
      {{"--kind=Materials", "/KPIGMENT", "/K", "/KSKIES", "--kind=", "--KIND=finishes"},
       [](auto& s) { return s.kind == DeclarationKind::Material && s.inputPattern.empty(); },
       "unknown kind words are ignored"},
      {{"/1x"}, [](auto& s) { return s.layout == LayoutMode::Single; }, "c1 only"},
      {{"+Mscale 2", "+R", "+P"},
       [](auto& s) { return s.modifiers.empty() && !s.recurse && !s.pausePerScreen; },
       "+M +R +P ignored"},
      {{"-Mscale 2", "/r", "-p"},
       [](auto& s) { return s.modifiers == "scale 2" && s.recurse && s.pausePerScreen; },
       "-M /r -p"},
      {{"/M" + std::string(300, 'x')},
       [](auto& s) { return s.modifiers.size() == 255; },
       "modifiers cut"},
      {{"/G"}, [](auto& s) { return s.cataloguePage; }, "/G"},
      {{"-g"}, [](auto& s) { return s.cataloguePage; }, "-g"},
      {{"--gallery"}, [](auto& s) { return s.cataloguePage; }, "--gallery"},
      {{"+G", "a.inc"}, [](auto& s) { return !s.cataloguePage; }, "+G ignored, off by default"},
      {{"--help"}, [](auto& s) { return s.showHelp; }, "--help"},
      {{"-?"}, [](auto& s) { return s.showHelp; }, "-?"},
      {{"a.inc", "--version"}, [](auto& s) { return s.showVersion; }, "--version"},
      {{"/Mscale 1/2"}, [](auto& s) { return s.modifiers == "scale 1/2"; }, "option with slash"},
      {{"/tmp/x.inc"},
       [](auto& s) {
         // Only "/tmp" has to exist for this to be a path; x.inc need not. Elsewhere the word
         // reads as "/T" with the template "mp/x.inc", which keeps its extension.
         return platform::slashMayStartPath()
                    ? s.inputPattern == "/tmp/x.inc"
                    : s.inputPattern.empty() && s.templatePath == "mp/x.inc";
       },
       "existing first component is a path where paths may start with /"},
      {{"/", "//x"},
       [](auto& s) {
         // Both words are paths without a lookup, and the first becomes the pattern. "//x" reaches
         // morePatterns only where the shell expands patterns, so the first branch expects a
         // platform with both traits. Elsewhere they are unknown options and leave no trace.
         return platform::slashMayStartPath() ? s.inputPattern == "/" && s.morePatterns.size() == 1
                                              : s.inputPattern.empty() && s.morePatterns.empty();
       },
       "/ and // are paths where paths may start with /"},
  };
  // Each row is parsed from fresh settings, and EXPECT lets the later rows run after a failure.
  for (const Case& c : cases) EXPECT_TRUE(c.holds(parse(c.words))) << c.what;
}

TEST(ConfigLine, KeysValuesAndNumbers) {
  // Each case gives a line and the two settings expected after it. The defaults are true and 320,
  // so a row with both means that the line changed nothing, as with 99999, which is above
  // kMaxDimension. "ANTIALIAS" without a value switches off, but "WIDTH 640" has its number where
  // the separator belongs and keeps 320.
  const struct {
    const char* line;
    bool antialias;
    std::uint32_t width;
  } cases[] = {
      {"Width=640", true, 640},       {"WIDTH = 640", true, 640},    {"width : 640", true, 640},
      {"WIDTH 640", true, 320},       {"Antialias=Off", false, 320}, {"ANTIALIAS", false, 320},
      {"ANTIALIAS = yes", true, 320}, {"antialias=on", true, 320},   {"ANTIALIAS = 2", false, 320},
      {"ANTIALIAS = 1", true, 320},   {"; WIDTH=640", true, 320},    {"", true, 320},
      {"WIDTH=99999", true, 320},
  };
  for (const auto& c : cases) {
    // New settings for each case, or a width of 640 from an earlier line would carry over.
    RunSettings s;
    applyConfigLine(c.line, s);
    EXPECT_EQ(s.antialias, c.antialias) << c.line;
    EXPECT_EQ(s.imageWidth, c.width) << c.line;
  }
}

TEST(ReadNumber, SignsDigitsAndClamping) {
  std::int64_t value = 0;
  // The blank and the plus sign are skipped, and reading ends at the "x", which is no error.
  EXPECT_TRUE(readNumber(" +12x", value));
  EXPECT_EQ(value, 12);
  EXPECT_TRUE(readNumber("-7", value));
  EXPECT_EQ(value, -7);
  EXPECT_FALSE(readNumber("x1", value));
  // A sign without digits is no number.
  EXPECT_FALSE(readNumber("-", value));
  EXPECT_TRUE(readNumber(std::string(40, '9'), value));
  // Checks only that the clamped value is still above the largest dimension, so that an overlong
  // number is refused and does not wrap round into the accepted range.
  EXPECT_GT(value, 65535);
}
