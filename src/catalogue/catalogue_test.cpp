#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

TEST(Catalogue, KeepsFirstInsertionOrderAtEveryLevel) {
  TIncludesListList catalogue(false);
  catalogue.addName("", "b.inc", "X");
  catalogue.addName("", "a.inc", "Y");
  catalogue.addName("", "b.inc", "Z");
  catalogue.addName("list.lst", "a.inc", "Y");
  ASSERT_EQ(catalogue.groupCount(), 2u);
  ASSERT_EQ(catalogue.sourceCount(0), 2u);
  EXPECT_EQ(catalogue.sourceKey(0, 0), "b.inc");
  EXPECT_EQ(catalogue.nameAt(0, 0, 0), "X");
  EXPECT_EQ(catalogue.nameAt(0, 0, 1), "Z");
  EXPECT_EQ(catalogue.sourceKey(0, 1), "a.inc");
  EXPECT_EQ(catalogue.groupKey(1), "list.lst");
  EXPECT_EQ(catalogue.groupNameCount(0), 3u);
  EXPECT_EQ(catalogue.totalNameCount(), 4u);
}

TEST(Catalogue, NamesAreUniquePerSourceAndCompareExactly) {
  TIncludesListList catalogue(false);
  catalogue.addName("", "a.inc", "T1");
  catalogue.addName("", "a.inc", "T1");
  catalogue.addName("", "a.inc", "Red");
  catalogue.addName("", "a.inc", "red");
  catalogue.addName("", "b.inc", "T1");
  EXPECT_EQ(catalogue.nameCount(0, 0), 3u);
  EXPECT_EQ(catalogue.nameCount(0, 1), 1u);
  EXPECT_EQ(catalogue.totalNameCount(), 4u);
}

TEST(Catalogue, AddingANameSetEqualsAddingItsNamesOneByOne) {
  auto set = [](std::initializer_list<std::string_view> names) {
    TNameSet unique;
    for (std::string_view name : names) unique.insert(name);
    return unique;
  };
  TIncludesListList together(false), single(false);
  together.addName("", "a.inc", "T1");
  together.addNames("", "b.inc", set({"X", "Y", "X"}));     // a new source takes the set
  together.addNames("", "a.inc", set({"T2", "T1", "T3"}));  // an existing one merges it
  together.addNames("", "c.inc", set({}));                  // nothing found: no source
  together.addNames("", "b.inc", set({"Y", "Z"}));          // merged into a set taken whole
  for (auto [source, name] : {std::pair{"a.inc", "T1"},
                              {"b.inc", "X"},
                              {"b.inc", "Y"},
                              {"a.inc", "T2"},
                              {"a.inc", "T1"},
                              {"a.inc", "T3"},
                              {"b.inc", "Y"},
                              {"b.inc", "Z"}})
    single.addName("", source, name);
  ASSERT_EQ(together.sourceCount(0), 2u);
  EXPECT_EQ(together.totalNameCount(), 6u);
  EXPECT_EQ(together.totalNameCount(), single.totalNameCount());
  for (std::size_t s = 0; s < 2; ++s) {
    EXPECT_EQ(together.sourceKey(0, s), single.sourceKey(0, s));
    ASSERT_EQ(together.nameCount(0, s), single.nameCount(0, s));
    for (std::size_t k = 0; k < single.nameCount(0, s); ++k)
      EXPECT_EQ(together.nameAt(0, s, k), single.nameAt(0, s, k));
  }
}

TEST(Catalogue, KeyCaseFollowsTheRuleGiven) {
  TIncludesListList folding(true);
  folding.addName("", "c:\\pov\\a.inc", "T1");
  folding.addName("", "C:\\POV\\A.INC", "T2");
  ASSERT_EQ(folding.sourceCount(0), 1u);
  EXPECT_EQ(folding.sourceKey(0, 0), "c:\\pov\\a.inc");  // the first spelling stays
  EXPECT_EQ(folding.nameCount(0, 0), 2u);

  TIncludesListList exact(false);
  exact.addName("", "/pov/a.inc", "T1");
  exact.addName("", "/POV/A.INC", "T2");
  EXPECT_EQ(exact.sourceCount(0), 2u);
}

TEST(Catalogue, MissingEntriesCountZeroAndClearEmpties) {
  TIncludesListList catalogue(false);
  EXPECT_EQ(catalogue.sourceCount(0), 0u);
  EXPECT_EQ(catalogue.nameCount(0, 0), 0u);
  EXPECT_EQ(catalogue.groupNameCount(0), 0u);
  EXPECT_EQ(catalogue.totalNameCount(), 0u);
  catalogue.addName("", "a.inc", "T1");
  EXPECT_EQ(catalogue.nameCount(0, 5), 0u);
  catalogue.clear();
  EXPECT_EQ(catalogue.groupCount(), 0u);
  EXPECT_EQ(catalogue.totalNameCount(), 0u);
  catalogue.addName("", "a.inc", "T1");  // the index was cleared too
  EXPECT_EQ(catalogue.totalNameCount(), 1u);
}

TEST(Catalogue, ManyNamesStayFindable) {
  // Views of stored names must survive the list growing.
  TIncludesListList catalogue(false);
  for (int i = 0; i < 50000; ++i) catalogue.addName("", "a.inc", "T" + std::to_string(i));
  for (int i = 0; i < 50000; i += 7) catalogue.addName("", "a.inc", "T" + std::to_string(i));
  EXPECT_EQ(catalogue.nameCount(0, 0), 50000u);
  EXPECT_EQ(catalogue.nameAt(0, 0, 49999), "T49999");
}

TEST(NameSet, StaysUniqueWhateverItsIndexWentThrough) {
  // Sized ahead and outgrown, let go of its index and sized again, a set
  // keeps each name once, in the order of first insertion.
  TNameSet set;
  set.reserve(1, 2);
  EXPECT_TRUE(set.insert("T1"));
  EXPECT_FALSE(set.insert("T1"));
  set.reserve(2, 4);
  for (const char* name : {"T2", "T1", "T3"}) set.insert(name);
  set.releaseIndex();
  EXPECT_FALSE(set.insert("T2"));
  EXPECT_TRUE(set.insert("T_Longer"));
  set.releaseIndex();
  set.reserve(1000, 4000);
  EXPECT_FALSE(set.insert("T_Longer"));
  for (int i = 0; i < 1000; ++i) set.insert("N" + std::to_string(i));
  set.releaseIndex();
  for (int i = 0; i < 1000; i += 9) EXPECT_FALSE(set.insert("N" + std::to_string(i)));
  ASSERT_EQ(set.count(), 1004u);
  const char* first[] = {"T1", "T2", "T3", "T_Longer", "N0"};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(set.at(k), first[k]);
  EXPECT_EQ(set.at(1003), "N999");

  // Room for more names than the index is made ready for, taken by
  // distinct names (the index grows) or by repeats (the room goes unused).
  for (const int distinct : {100000, 11}) {
    TNameSet many;
    many.reserve(100000, 800000);
    for (int i = 0; i < 100000; ++i) many.insert("T" + std::to_string(i % distinct));
    many.releaseIndex();
    EXPECT_FALSE(many.insert("T7"));
    ASSERT_EQ(many.count(), static_cast<std::size_t>(distinct));
    EXPECT_EQ(many.at(static_cast<std::size_t>(distinct) - 1), "T" + std::to_string(distinct - 1));
  }
}

TEST(StringList, AppendKeepsRepeats) {
  TStringList list;
  list.append("x");
  list.append("x");
  EXPECT_EQ(list.count(), 2u);
  EXPECT_EQ(list.at(1), "x");
}

TEST(KeyedHash, EveryByteAndTheLengthCount) {
  // Pairs that differ in one byte of the first word, the last byte of a
  // word, a byte behind the words, or only in length.
  const std::pair<std::string, std::string> pairs[] = {
      {"T_Stone_1", "U_Stone_1"},
      {"T_Stone1", "T_Stone2"},
      {"T_Stone_wood_1", "T_Stone_wood_2"},
      {"T_Stone_wood_1234", "T_Stone_wood_1235"},
      {std::string("a"), std::string("a\0", 2)},
      {"", std::string(1, '\0')},
  };
  for (const auto& [a, b] : pairs) EXPECT_NE(keyedHash(a), keyedHash(b)) << a << " / " << b;
  EXPECT_EQ(keyedHash("T_Stone1"), keyedHash(std::string("T_Stone1")));
}

TEST(ShortHash, EveryByteAndTheLengthCount) {
  // Texts of every length up to five words and a piece, each against the
  // same text with one byte changed (every position, as texts of most
  // lengths are read in overlapping loads), and against itself one byte
  // longer.
  const TShortHash& hash = TShortHash::instance();
  const std::string base = "T_Stone_wood_1234_with_a_longer_name_end";
  for (std::size_t length = 0; length <= base.size(); ++length) {
    const std::string text = base.substr(0, length);
    EXPECT_EQ(hash(text), hash(std::string(text))) << text;
    EXPECT_NE(hash(text), hash(text + '\0')) << text;
    for (std::size_t i = 0; i < length; ++i) {
      std::string other = text;
      other[i] = static_cast<char>(other[i] ^ 0x01);
      EXPECT_NE(hash(text), hash(other)) << text << " at " << i;
    }
  }
  const std::string longest(kShortHashBytes, 'x');
  EXPECT_NE(hash(longest), hash(longest.substr(1) + 'y'));
}

TEST(Catalogue, EarlierSourcesAreFoundAgainAmongMany) {
  // A source named again after others (the index, not the latest source)
  // is joined, under another spelling too where keys ignore case.
  for (const bool fold : {false, true}) {
    TIncludesListList catalogue(fold);
    for (int i = 0; i < 5000; ++i) catalogue.addName("", "lib/s" + std::to_string(i), "T");
    for (int i = 0; i < 5000; i += 3)
      catalogue.addName("", (fold ? "LIB/S" : "lib/s") + std::to_string(i), "U");
    ASSERT_EQ(catalogue.sourceCount(0), 5000u) << fold;
    EXPECT_EQ(catalogue.sourceKey(0, 4998), "lib/s4998");
    EXPECT_EQ(catalogue.nameCount(0, 4998), 2u);
    EXPECT_EQ(catalogue.nameCount(0, 4999), 1u);
    EXPECT_EQ(catalogue.totalNameCount(), 5000u + 1667u);
  }
}

TEST(Catalogue, SourcesAreJoinedInEveryOrderOfArrival) {
  // Keys in increasing order, then again; in decreasing order; in order
  // with a step back; differing only in case: each gives the sources a
  // plain search over the sources so far gives.
  const std::vector<std::vector<std::string>> orders = {
      {"/a/1", "/a/2", "/a/3", "/b/1", "/a/1", "/b/1", "/c/1", "/a/2"},
      {"/c", "/b", "/a", "/b", "/c", "/d", "/a"},
      {"/a/1", "/a/2", "/a/10", "/a/3", "/a/10", "/a/4", "/a/1"},
      {"/a", "/A", "/b", "/B", "/a", "/C", "/c"},
  };
  for (const bool fold : {false, true}) {
    for (const std::vector<std::string>& keys : orders) {
      TIncludesListList catalogue(fold);
      std::vector<std::pair<std::string, std::size_t>> plain;  // first key, names
      for (std::size_t n = 0; n < keys.size(); ++n) {
        catalogue.addName("", keys[n], "T" + std::to_string(n));
        std::size_t s = 0;
        while (s < plain.size() &&
               catalogueKey(plain[s].first, fold) != catalogueKey(keys[n], fold))
          ++s;
        if (s == plain.size()) plain.emplace_back(keys[n], 0);
        ++plain[s].second;
      }
      ASSERT_EQ(catalogue.sourceCount(0), plain.size()) << fold << " " << keys[0];
      for (std::size_t s = 0; s < plain.size(); ++s) {
        EXPECT_EQ(catalogue.sourceKey(0, s), plain[s].first) << fold << " " << keys[0];
        EXPECT_EQ(catalogue.nameCount(0, s), plain[s].second) << fold << " " << keys[0];
      }
    }
  }
}
