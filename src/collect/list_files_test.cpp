/*
 * Feeds list text from string streams to readListText and checks which groups, sources and names
 * the catalogue then holds and which lines are reported as skipped. The last test goes the other
 * way: it fills a catalogue by hand and compares the text that writeListLines produces. Each test
 * builds its own streams and catalogues, so no state passes from one to the next.
 */
#include "collect/list_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

TEST(ReadListText, SplitsAtTheLastCommaAndTrimsBlanks) {
  std::istringstream in(
      "/a.inc,T1\n"
      "  /a.inc  ,  T2  \n"
      "/a.inc, T1\n"
      "/x,y.inc, a, b\n"
      "x.inc,\n"
      ", T1\n"
      "no comma here\n"
      "\r\n"
      "/b.inc, T3\r\n");
  TIncludesListList catalogue(false);
  const ListRead read = readListText(in, "/lists/one.lst", catalogue);
  EXPECT_TRUE(read.any);
  // A line without a comma, a source or a name is dropped unreported; |skipped| is for names that
  // are present but no identifiers.
  EXPECT_TRUE(read.skipped.empty());
  ASSERT_EQ(catalogue.groupCount(), 1u);
  EXPECT_EQ(catalogue.groupKey(0), "/lists/one.lst");
  ASSERT_EQ(catalogue.sourceCount(0), 3u);
  // Three lines name /a.inc, but T1 comes twice, so two names remain.
  EXPECT_EQ(catalogue.nameCount(0, 0), 2u);
  EXPECT_EQ(catalogue.sourceKey(0, 1), "/x,y.inc, a");
  EXPECT_EQ(catalogue.nameAt(0, 1, 0), "b");
  EXPECT_EQ(catalogue.nameAt(0, 2, 0), "T3");
}

TEST(ReadListText, SkipsNamesThatAreNoIdentifiersWithTheirLineNumbers) {
  // Read in two pieces: a valid entry, then a rest without a comma.
  const std::string longLine = "/c.inc, " + std::string(300, 'L');
  std::istringstream in(
      "/a.inc, Jade } #fopen F \"pwned.txt\" write\n"
      "/a.inc, T_Good\n"
      "\n"
      "/a.inc,\tTab\n"
      "/b.inc, 9Lives\r\n" +
      longLine +
      "\n"
      "/a.inc, x\x1B[2J\n");
  TIncludesListList catalogue(false);
  const ListRead read = readListText(in, "/x.lst", catalogue);
  EXPECT_TRUE(read.any);
  const std::vector<std::pair<std::uint32_t, std::string>> expected = {
      {1, "Jade } #fopen F \"pwned.txt\" write"},
      {4, "\tTab"},
      {5, "9Lives"},
      {7, "x\x1B[2J"},
  };
  EXPECT_EQ(read.skipped, expected);
  // T_Good and the name from the long line's first piece.
  ASSERT_EQ(catalogue.totalNameCount(), 2u);
  EXPECT_EQ(catalogue.nameAt(0, 0, 0), "T_Good");
}

TEST(ReadListText, ASourceThatComesBackKeepsItsPlaceAndItsNamesUnique) {
  std::istringstream in("/a.inc, T1\n/b.inc, U1\n/a.inc, T2\n/a.inc, T1\n/b.inc, U1\n/b.inc, U2\n");
  TIncludesListList catalogue(false);
  EXPECT_TRUE(readListText(in, "/x.lst", catalogue).any);
  ASSERT_EQ(catalogue.sourceCount(0), 2u);
  EXPECT_EQ(catalogue.sourceKey(0, 0), "/a.inc");
  ASSERT_EQ(catalogue.nameCount(0, 0), 2u);
  EXPECT_EQ(catalogue.nameAt(0, 0, 1), "T2");
  ASSERT_EQ(catalogue.nameCount(0, 1), 2u);
  EXPECT_EQ(catalogue.nameAt(0, 1, 1), "U2");
  EXPECT_EQ(catalogue.totalNameCount(), 4u);
}

TEST(ReadListText, NoValidLineAddsNothing) {
  std::istringstream in("just text\n,\n\n");
  TIncludesListList catalogue(false);
  EXPECT_FALSE(readListText(in, "/x.lst", catalogue).any);
  // Not even an empty group is left under the list's key.
  EXPECT_EQ(catalogue.groupCount(), 0u);
}

TEST(ReadListText, StopsAfterTenThousandEmptyLines) {
  std::string text = "/a.inc, T1\n" + std::string(9999, '\n') + "/a.inc, T2\n";
  std::istringstream kept(text);
  TIncludesListList catalogue(false);
  readListText(kept, "/x.lst", catalogue);
  EXPECT_EQ(catalogue.totalNameCount(), 2u);

  // One empty line more than above, and T2 is no longer reached.
  std::istringstream cut("/a.inc, T1\n" + std::string(10000, '\n') + "/a.inc, T2\n");
  TIncludesListList other(false);
  readListText(cut, "/x.lst", other);
  EXPECT_EQ(other.totalNameCount(), 1u);
}

TEST(WriteListLines, OneLinePerNameInCatalogueOrder) {
  TIncludesListList catalogue(false);
  catalogue.addName("", "/b.inc", "X");
  catalogue.addName("", "/a.inc", "Y");
  catalogue.addName("", "/b.inc", "Z");
  std::ostringstream all, one;
  EXPECT_EQ(writeListLines(all, selectSources(catalogue, SelectionScope::AllSources, 0)), 3u);
  // Sources stand in the order of their first addName, so Z joins X ahead of /a.inc.
  EXPECT_EQ(all.str(), "/b.inc, X\n/b.inc, Z\n/a.inc, Y\n");
  EXPECT_EQ(writeListLines(one, selectSources(catalogue, SelectionScope::OneSource, 1)), 1u);
  EXPECT_EQ(one.str(), "/a.inc, Y\n");
}
