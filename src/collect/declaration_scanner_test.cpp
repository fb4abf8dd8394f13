#include "collect/declaration_scanner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/line_reader.h"
#include "base/text_helpers.h"

namespace {

std::vector<std::string> scan(const std::string& text, bool colorMode = false) {
  std::istringstream in(text);
  std::vector<std::string> names;
  scanText(in, colorMode, [&](const std::string& name) { names.push_back(name); });
  return names;
}

using Names = std::vector<std::string>;

}  // namespace

TEST(ScanText, DeclarationForms) {
  const struct {
    const char* text;
    Names expected;
  } cases[] = {
      {"#declare T_Stone1 = texture {", {"T_Stone1"}},
      {"#declare Foo=texture{...}", {"Foo"}},
      {"# declare Foo =\ntexture {", {"Foo"}},
      {"#declare F =\n\n  texture { T }", {"F"}},
      {"#\ndeclare Foo = texture {", {}},  // '#' and 'declare' must share a line
      {"#declare A = T_Wood1", {}},
      {"#declare A = TEXTURE { }", {}},
      {"#Declare A = texture { }", {}},
      {"#local A = texture { }", {}},
      {"declare A = texture", {}},
      {"#declare A = texture {} #declare B = texture {}", {"A", "B"}},
      {"#declare A = texture { T1 }\n#declare A = texture { T2 }", {"A", "A"}},
      {"#declare C = color Red", {}},
      {"#declare\nFoo\n=\ntexture {}", {"Foo"}},  // lines without '#', '/' or '*' in between
      {"#declare Foo = plain\ntexture", {}},
      {"/*\n plain line\n*/ #declare A = texture {}", {"A"}},
  };
  for (const auto& c : cases) EXPECT_EQ(scan(c.text), c.expected) << c.text;
}

TEST(ScanText, ColourModeTakesOnlyColor) {
  EXPECT_EQ(scan("#declare B = color Red\n#declare C = colour Red\n#declare D = texture {}", true),
            Names{"B"});
}

TEST(ScanText, CommentRules) {
  const struct {
    const char* text;
    Names expected;
  } cases[] = {
      {"#declare D = /* note */ texture {...}", {}},
      {"#declare E = // note\ntexture {...}", {}},
      {"/* #declare G = texture {...} */", {}},
      {"// #declare H = texture {...}", {}},
      {"/* a\n b\n #declare X = texture {}\n*/\n#declare Y = texture {}", {"Y"}},
      {"/* a /* b */ #declare X = texture {} */ #declare Y = texture {}", {"Y"}},
      {"/* /* */ #declare X = texture {}", {"X"}},  // "/* /" closes again at once
      {"// comment */ still a line comment\n#declare Y = texture {}", {"Y"}},
      {"x / y / z #declare X = texture {}", {}},  // the second '/' starts a line comment
      {"a / b * c\n#declare X = texture {}\n*/ #declare Y = texture {}", {"Y"}},
      {"2 * 3 / 4 #declare X = texture {}", {"X"}},  // numbers reset the remembered slash
      {"/*/ #declare X = texture {}", {"X"}},        // opens and closes
      {"*/ #declare X = texture {}\n/* */ #declare Y = texture {}",
       {}},                                        // -1, then 0, then -1 again
      {"*/ x /* #declare Y = texture {}", {"Y"}},  // back to depth 0
      {"/* c */ // #declare X = texture {}", {}},  // '/' after '*/' starts a line comment
  };
  for (const auto& c : cases) EXPECT_EQ(scan(c.text), c.expected) << c.text;
}

TEST(ScanText, EmptyLineLimitAndLongLines) {
  std::string before(9999, '\n');
  EXPECT_EQ(scan(before + "#declare A = texture {}"), Names{"A"});
  std::string tooMany(10000, '\n');
  EXPECT_EQ(scan(tooMany + "#declare A = texture {}"), Names{});
  // Long lines are cut after 253 characters; the remembered '#' does not
  // survive into the next piece, but the token history does.
  std::string cutAfterHash = std::string(252, ' ') + "#declare A = texture {}";
  EXPECT_EQ(scan(cutAfterHash), Names{});
  std::string cutAfterEquals = std::string(241, ' ') + "#declare A = texture {}";
  EXPECT_EQ(scan(cutAfterEquals), Names{"A"});
  std::string fits = std::string(200, ' ') + "#declare A = texture {}";
  EXPECT_EQ(scan(fits), Names{"A"});
}

namespace {

// The declaration rules written plainly, token by token, as a reference for
// the scanner's shortcuts.
Names referenceScan(const std::string& text, bool colorMode) {
  std::istringstream in(text);
  LineReader reader(in);
  Names names;
  std::string line, token, candidate;
  int h1 = 0, h2 = 0, h3 = 0;
  long depth = 0;
  unsigned emptyLines = 0;
  while (!reader.atEnd() && emptyLines < 10000) {
    char remembered = 0;
    reader.readCutLine(line, 253);
    if (line.empty()) ++emptyLines;
    std::string_view rest(line);
    while (nextToken(rest, &token, 254)) {
      char c = token[0];
      if (remembered == '/' && c == '/') break;
      if (remembered == '/' && c == '*') {
        ++depth;
        remembered = 0;
      } else if (remembered == '*' && c == '/') {
        --depth;
        remembered = 0;
      }
      if (depth != 0) {
        remembered = c;
        continue;
      }
      int cls;
      if (token == "declare" && remembered == '#')
        cls = 1;
      else if (token == "=")
        cls = 2;
      else if (token == (colorMode ? "color" : "texture"))
        cls = 3;
      else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
        cls = 5;
        candidate = token;
      } else {
        cls = 0;
        remembered = c;
      }
      if (cls == 3 && h1 == 2 && h2 == 5 && h3 == 1) names.push_back(candidate);
      h3 = h2;
      h2 = h1;
      h1 = cls;
    }
  }
  return names;
}

}  // namespace

TEST(ScanText, AgreesWithThePlainRulesOnRandomText) {
  const char* const pieces[] = {
      "#",     "declare", "texture",  "color",    "=",      "/",         "*",
      "//",    "/*",      "*/",       "x",        "T_1",    "Name",      "12",
      "{",     "}",       " ",        "  ",       "\t",     "\n",        "\n",
      "\r\n",  "a/b",     "#declare", "declare=", "\xE9",   "#declare ", "#declare ",
      "Name ", " = ",     " = ",      "texture ", "color ", " /",        "* "};
  std::size_t matches = 0;
  unsigned state = 99;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    int length = 1 + round % 120;
    auto next = [&state](unsigned n) {
      state = state * 1103515245u + 12345u;
      return (state >> 16) % n;
    };
    const char* const gaps[] = {" ", " ", "\n", "", "/* c */", "// c\n", "*/", "x", "\r\n", "9"};
    const char* const skeleton[] = {"#", "declare", "N", "=", "texture", "color"};
    for (int i = 0; i < length; ++i) {
      if (next(4) == 0) {  // a declaration, perhaps broken by what stands between its words
        for (int k = 0; k < 5; ++k) {
          text += skeleton[k == 4 ? 4 + next(2) : k];
          text += gaps[next(sizeof gaps / sizeof gaps[0])];
        }
      } else {
        text += pieces[next(sizeof pieces / sizeof pieces[0])];
      }
    }
    if (round % 50 == 0) text += std::string(300, 'w') + " # declare Q = texture";  // cut lines
    for (bool colorMode : {false, true}) {
      Names expected = referenceScan(text, colorMode);
      ASSERT_EQ(scan(text, colorMode), expected) << "colour " << colorMode << ", text: " << text;
      matches += expected.size();
    }
  }
  EXPECT_GT(matches, 150u);  // the texts must exercise matches, not only misses
}
