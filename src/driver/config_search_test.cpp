/*
 * Checks the lists that configCandidates builds from literal environments, so the variables of the
 * process play no part and no file has to exist. The first test runs a table through the full
 * search and compares whole vectors, which pins the order and the length of a list as well as its
 * entries. The second turns the directory search off.
 */
#include "driver/config_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ConfigSearch, CandidatesInOrder) {
  struct Case {
    const char* name;
    std::string program;
    ConfigEnvironment environment;
    std::vector<std::string> expected;
  };
  // The installation's file comes from cutting the program's directory at its last slash:
  // "/usr/local/bin" gives "/usr/local" and so "/usr/local/etc/swatcher.ini". For "/bin" the cut
  // leaves the empty text, the result equals the closing "/etc/swatcher.ini", and it is listed
  // once.
  const Case cases[] = {
      {"XDG_CONFIG_HOME first",
       "/usr/local/bin/swatcher",
       {std::nullopt, "/home/ann/cfg/", "/home/ann"},
       {"/usr/local/bin/swatcher.ini", "/home/ann/cfg/swatcher/swatcher.ini",
        "/usr/local/etc/swatcher.ini", "/etc/swatcher.ini"}},
      {"HOME/.config without XDG_CONFIG_HOME",
       "/opt/sw/bin/swatcher",
       {std::nullopt, std::nullopt, "/home/ann"},
       {"/opt/sw/bin/swatcher.ini", "/home/ann/.config/swatcher/swatcher.ini",
        "/opt/sw/etc/swatcher.ini", "/etc/swatcher.ini"}},
      {"empty and relative XDG_CONFIG_HOME fall back to HOME",
       "/usr/bin/swatcher",
       {std::nullopt, "cfg", "/root"},
       {"/usr/bin/swatcher.ini", "/root/.config/swatcher/swatcher.ini", "/usr/etc/swatcher.ini",
        "/etc/swatcher.ini"}},
      {"no usable home: no user file",
       "/usr/bin/swatcher",
       {std::string(), std::string(), std::string()},
       {"/usr/bin/swatcher.ini", "/usr/etc/swatcher.ini", "/etc/swatcher.ini"}},
      {"program in /bin: its etc is /etc, tried once",
       "/bin/sw",
       {std::nullopt, std::nullopt, "/"},
       {"/bin/sw.ini", "/.config/swatcher/swatcher.ini", "/etc/swatcher.ini"}},
      {"SWATCHER_CONFIG replaces the search",
       "/usr/bin/swatcher",
       {"/tmp/mine.ini", "/home/ann/cfg", "/home/ann"},
       {"/tmp/mine.ini"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(configCandidates(c.program, c.environment, true), c.expected) << c.name;
  }
}

TEST(ConfigSearch, OnlyBesideProgramWithoutDirectorySearch) {
  // All three values would be usable, yet none counts: even chosenFile is honoured only together
  // with the directory search.
  ConfigEnvironment environment{"/tmp/mine.ini", "/home/ann/cfg", "/home/ann"};
  EXPECT_EQ(configCandidates("/usr/bin/swatcher", environment, false),
            std::vector<std::string>{"/usr/bin/swatcher.ini"});
}
