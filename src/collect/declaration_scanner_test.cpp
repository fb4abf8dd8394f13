#include "collect/declaration_scanner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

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
  struct {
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
  struct {
    const char* text;
    Names expected;
  } cases[] = {
      {"#declare D = /* note */ texture {...}", {}},
      {"#declare E = // note\ntexture {...}", {}},
      {"/* #declare G = texture {...} */", {}},
      {"// #declare H = texture {...}", {}},
      {"/* a\n b\n #declare X = texture {}\n*/\n#declare Y = texture {}", {"Y"}},
      {"/* a /* b */ #declare X = texture {} */ #declare Y = texture {}", {"Y"}},
      {"/* /* */ #declare X = texture {}", {"X"}},          // "/* /" closes again at once
      {"// comment */ still a line comment\n#declare Y = texture {}", {"Y"}},
      {"x / y / z #declare X = texture {}", {}},           // the second '/' starts a line comment
      {"a / b * c\n#declare X = texture {}\n*/ #declare Y = texture {}", {"Y"}},
      {"2 * 3 / 4 #declare X = texture {}", {"X"}},        // numbers reset the remembered slash
      {"/*/ #declare X = texture {}", {"X"}},              // opens and closes
      {"*/ #declare X = texture {}\n/* */ #declare Y = texture {}", {}},  // -1, then 0, then -1 again
      {"*/ x /* #declare Y = texture {}", {"Y"}},          // back to depth 0
      {"/* c */ // #declare X = texture {}", {}},          // '/' after '*/' starts a line comment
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
