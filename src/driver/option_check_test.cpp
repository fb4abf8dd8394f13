/*
 * Pins down the checker's wording and its silences with a table of command lines, and tests
 * editDistance and the table of long names separately. Each row holds the words typed after the
 * program's path and the complete list of messages expected, so an empty list demands that nothing
 * is said. The rows run through checkWords with its default file system, so results for words
 * starting with "/" also depend on which directories exist on the machine.
 */
#include "driver/option_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

TEST(EditDistance, CountsSingleLetterEdits) {
  EXPECT_EQ(editDistance("colors", "COLORS"), 0u);
  EXPECT_EQ(editDistance("colours", "colors"), 1u);
  EXPECT_EQ(editDistance("recrsue", "recurse"), 2u);  // a deletion and a swap
  // Counts 1 only because of the swap step; with replacements alone it would be 2.
  EXPECT_EQ(editDistance("widht", "width"), 1u);
  EXPECT_EQ(editDistance("", "yes"), 3u);
}

TEST(CheckWords, TellsWhatAWordProbablyMeant) {
  // Many rows expect a word starting with "/" to be weighed as either an option or a path, so they
  // are skipped on platforms where a slash cannot start a path.
  if (!platform::slashMayStartPath()) GTEST_SKIP() << "the checker runs where the conventions do";
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {{"--colors"}, {"unknown option \"--colors\"; did you mean \"/COLORS\"?"}},
      {{"/COLOURS"}, {"unknown option \"/COLOURS\"; did you mean \"/COLORS\"?"}},
      {{"-O", "textures"}, {"\"-O\" is missing its file name; did you mean \"-Otextures\"?"}},
      {{"--output=x"}, {"unknown option \"--output=x\"; did you mean \"-Ox\"?"}},
      {{"-width", "640"}, {"unknown option \"-width\"; did you mean \"-W640\"?"}},
      {{"-dry-run"}, {"unknown option \"-dry-run\""}},
      {{"-output", "x"},
       {"\"-output\" is read as \"-o\" followed by \"utput\"; did you mean \"-Ox\"?"}},
      {{"-template", "t.pov"},
       {"\"-template\" is read as \"-t\" followed by \"emplate\"; did you mean \"-Tt.pov\"?"}},
      {{"/nosuchdir/*.inc"},
       {"no such directory \"/nosuchdir\", so \"/nosuchdir/*.inc\" is taken as an option"}},
      {{"-W"}, {"\"-W\" is missing its number, as in \"-W640\""}},
      {{"/Wabc"}, {"\"/Wabc\" needs a number from 1 to 65535"}},
      {{"/B3"}, {"\"/B3\" is not a backdrop; write \"-B1\" (checkered) or \"-B2\" (crackled)"}},
      {{"+R"}, {"unknown option \"+R\"; did you mean \"-R\"?"}},
      {{"/A"}, {"unknown option \"/A\"; did you mean \"+A\" or \"-A\"?"}},
      {{"-h"},
       {"\"-h\" sets the image height, as in \"-h240\"; \"--help\" shows the usage screen"}},
      {{"/Kpaint"},
       {"\"/Kpaint\" names no kind; the kinds are textures, colors, pigments, finishes, normals, "
        "materials"}},
      // A kind word without its "K" is another option, or none.
      {{"/PIGMENTS"},
       {"\"/PIGMENTS\" is read as \"/P\" followed by \"IGMENTS\"; did you mean \"/KPIGMENTS\"?"}},
      {{"-materials", "-Om"},
       {"\"-materials\" is read as \"-m\" followed by \"aterials\"; did you mean "
        "\"-Kmaterials\"?"}},
      {{"/NORMALS", "/FINISHES"},
       {"unknown option \"/NORMALS\"; did you mean \"/KNORMALS\"?",
        "unknown option \"/FINISHES\"; did you mean \"/KFINISHES\"?"}},
      {{"--pigments"}, {"unknown option \"--pigments\"; did you mean \"--kind=pigments\"?"}},
      {{"--verison"}, {"unknown option \"--verison\"; did you mean \"--version\"?"}},
      {{"@", "names"}, {"\"@\" is missing its list file name; did you mean \"@names\"?"}},
      // Words that do what they say, however they are spelt.
      {{"-colors", "+Colors", "-recurse", "/R", "-P", "+a", "-A", "/1x", "-?", "--help"}, {}},
      {{"--yes", "--no-clobber", "--version", "--kind=pigments", "/Kfinishes", "/G", "--gallery"},
       {}},
      {{"+G"}, {"unknown option \"+G\"; did you mean \"-G\"?"}},
      {{"--galery"}, {"unknown option \"--galery\"; did you mean \"--gallery\"?"}},
      {{"-Otextures", "-Ttpl", "/M\"scale 2\"", "/B2", "-W640", "-H480", "/N20", "@names"}, {}},
      // "/O" alone after an earlier "/O" cancels it on purpose.
      {{"/Oa", "/O"}, {}},
      // After "--" nothing is an option.
      {{"--", "-Oa.inc", "--colors"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    // checkWords takes words[0] for the program's path and starts at index 1; without this entry
    // the first word of each row would go unchecked.
    words.insert(words.begin(), "/nonexistent-dir/swatcher");
    // Compares whole lists, so an extra message fails as well as a missing one, and the messages
    // must come in the order of the words.
    EXPECT_EQ(checkWords(words), c.messages) << "words starting " << c.words.front();
  }
}

// findByName keeps the first of two equal matches, so a name listed under two options would never
// lead to the second.
TEST(KnownOptions, LongNamesAreUnique) {
  std::vector<std::string> seen;
  for (const KnownOption& option : knownOptions()) {
    std::string names(option.names);
    for (std::size_t start = 0; start < names.size();) {
      std::size_t end = std::min(names.find(' ', start), names.size());
      std::string name = names.substr(start, end - start);
      EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0) << name;
      seen.push_back(name);
      // Steps over the blank. After the last name this goes past names.size() and ends the loop:
      // for "help" end is 4 and start becomes 5.
      start = end + 1;
    }
  }
}
