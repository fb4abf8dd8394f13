/*
 * Pins down the exact wording of the summary sentence and the exact lines it is wrapped into. The
 * first test runs a table of cases, each a small function that fills in paths and counts, and
 * compares the whole composed sentence. The second sends text through a console that writes to
 * memory, so that indents and empty lines are compared as well.
 */
#include "driver/summary.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Returns everything printWrapped wrote, including the empty lines around the sentence.
std::string wrapped(std::string_view sentence) {
  std::ostringstream out;
  std::istringstream in;
  Console console(out, in, false, nullptr);
  printWrapped(sentence, console);
  return out.str();
}

}  // namespace

TEST(ComposeSummary, Forms) {
  struct Case {
    // Lambdas without captures convert to this plain function pointer; each sets just the fields
    // that matter to its case.
    void (*set)(RunSettings&, RunCounts&);
    const char* expected;
  };
  const Case cases[] = {
      {[](RunSettings& s, RunCounts&) { s.inputPattern = "/pov/include/*.inc"; },
       "No textures found in files \"/pov/include/*.inc\"."},
      {[](RunSettings& s, RunCounts&) {
         // With no source pattern the list file is the input, hence "list file" in the expected
         // text.
         s.listPath = "names.lst";
         s.kind = DeclarationKind::Color;
       },
       "No colors found in list file \"names.lst\"."},
      {[](RunSettings& s, RunCounts& n) {
         s.inputPattern = "a.inc";
         s.outputPath = "x.pov";
         // Names were found, but both written counts stay 0, which selects "Nothing done".
         n.namesFound = 3;
       },
       "Nothing done."},
      {[](RunSettings& s, RunCounts& n) {
         s.inputPattern = "a.inc";
         s.outputPath = "textures.pov";
         n.namesFound = 120;
         n.namesRendered = 120;
         n.sceneFilesWritten = 1;
       },
       "Written 120 textures to POV file \"textures.pov\"."},
      {[](RunSettings& s, RunCounts& n) {
         s.inputPattern = "a.inc";
         // A star in the output path puts the number of files, here 9, in place of the quoted
         // path.
         s.outputPath = "*.pov";
         n.namesFound = 120;
         n.namesRendered = 120;
         n.sceneFilesWritten = 9;
       },
       "Written 120 textures to 9 POV files."},
      {[](RunSettings& s, RunCounts& n) {
         s.inputPattern = "a.inc";
         s.outputPath = "x.pov";
         s.listPath = "x.lst";
         // The scene counts stay 0, yet the one list file written keeps the sentence from becoming
         // "Nothing done".
         n.namesFound = 57;
         n.namesListed = 57;
         n.listFilesWritten = 1;
       },
       "Written 0 textures to POV file \"x.pov\" and 57 textures to list file \"x.lst\"."},
      {[](RunSettings& s, RunCounts& n) {
         s.listPath = "*.lst";
         s.outputPath = "all.pov";
         n.namesFound = 35;
         n.namesRendered = 35;
         // For lists that are read, filesFound supplies the "3 list files"; the scene path has no
         // star and is quoted.
         n.filesFound = 3;
         n.sceneFilesWritten = 1;
       },
       "Written 35 textures from 3 list files to POV file \"all.pov\"."},
      {[](RunSettings& s, RunCounts& n) {
         s.inputPattern = "*.inc";
         n.namesFound = 120;
         n.filesFound = 9;
         n.directoriesWithHits = 4;
       },
       "Found 120 textures in 9 files and 4 directories."},
      {[](RunSettings& s, RunCounts& n) {
         s.listPath = "a.lst";
         s.kind = DeclarationKind::Color;
         // All three counts are 1, so "color", "file" and "directory" each take the singular.
         n.namesFound = 1;
         n.filesFound = 1;
         n.directoriesWithHits = 1;
       },
       "Found 1 color in 1 list file and 1 directory."},
      {[](RunSettings& s, RunCounts& n) {
         s.inputPattern = "skies.inc";
         s.kind = DeclarationKind::Pigment;
         n.namesFound = 75;
         n.filesFound = 1;
         n.directoriesWithHits = 1;
       },
       "Found 75 pigments in 1 file and 1 directory."},
      {[](RunSettings& s, RunCounts&) {
         s.inputPattern = "*.inc";
         // A count of zero needs the plural, which for this kind is not formed by adding "s".
         s.kind = DeclarationKind::Finish;
       },
       "No finishes found in files \"*.inc\"."},
      {[](RunSettings& s, RunCounts& n) {
         s.inputPattern = "metals.inc";
         s.outputPath = "f.pov";
         s.listPath = "f.lst";
         s.kind = DeclarationKind::Finish;
         n.namesFound = 1;
         n.namesRendered = 1;
         n.sceneFilesWritten = 1;
         // Each output has its own name count, so the singular is chosen separately for both
         // halves.
         n.namesListed = 1;
         n.listFilesWritten = 1;
       },
       "Written 1 finish to POV file \"f.pov\" and 1 finish to list file \"f.lst\"."},
      {[](RunSettings& s, RunCounts& n) {
         s.listPath = "*.lst";
         s.outputPath = "m.pov";
         s.kind = DeclarationKind::Material;
         n.namesFound = 14;
         n.namesRendered = 14;
         n.filesFound = 2;
         n.sceneFilesWritten = 1;
       },
       "Written 14 materials from 2 list files to POV file \"m.pov\"."},
  };
  for (const Case& c : cases) {
    // Fresh objects for each case keep paths and counts from carrying over to the next.
    RunSettings s;
    RunCounts n;
    c.set(s, n);
    EXPECT_EQ(composeSummary(s, n), c.expected);
  }
}

TEST(PrintWrapped, BreaksAtTheLastBlankWithinSeventy) {
  EXPECT_EQ(wrapped("Nothing done."), "\n Nothing done.\n\n");
  // The blank after the second "to" is at offset 67; "list" would stretch the line to 72
  // characters, so it moves down.
  EXPECT_EQ(wrapped("Written 120 textures to POV file \"textures.pov\" and 120 textures to list "
                    "file \"textures.lst\"."),
            "\n Written 120 textures to POV file \"textures.pov\" and 120 textures to\n"
            " list file \"textures.lst\".\n\n");
  // Exactly 70 characters do not exceed the width, so the text goes out as one line.
  std::string seventy(70, 'a');
  EXPECT_EQ(wrapped(seventy), "\n " + seventy + "\n\n");
  // A blank at position 70 is not a break point; the one before it is.
  std::string text = std::string(60, 'a') + " " + std::string(9, 'b') + " cc";
  // The text has 73 characters with blanks at offsets 60 and 70. Breaking at 60 leaves 12
  // characters, which fit on the second line.
  EXPECT_EQ(wrapped(text), "\n " + std::string(60, 'a') + "\n " + std::string(9, 'b') + " cc\n\n");
  // No blank: a hard cut after 70 characters.
  std::string path(75, 'p');
  // Of 75 characters 70 go on the first line and 5 on the second; nothing is dropped at the cut.
  EXPECT_EQ(wrapped(path), "\n " + std::string(70, 'p') + "\n ppppp\n\n");
  // Only one of two blanks is skipped at a break.
  std::string twoBlanks = std::string(69, 'a') + "  " + std::string(5, 'b');
  // The blanks are at offsets 69 and 70. The break uses up the first; the second follows the
  // indent, giving two blanks before the last word.
  EXPECT_EQ(wrapped(twoBlanks), "\n " + std::string(69, 'a') + "\n  bbbbb\n\n");
}
