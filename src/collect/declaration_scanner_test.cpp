/*
 * Checks the scanner in two ways. Tables of short texts with expected names written by hand pin
 * down single rules, while random and systematically shifted texts are run through both scanText
 * and referenceScan, a plain token-by-token state machine, and the two name lists must be equal. A
 * change to the declaration or comment rules therefore has to be made in referenceScan as well as
 * in the scanner. The tests at the end run scanFile on files held in memory and check how the
 * listing and the name set treat repeated declarations.
 */
#include "collect/declaration_scanner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/line_reader.h"
#include "base/memory_file_system.h"
#include "base/text_helpers.h"

namespace {

// Collects the names in the order they are reported, repeats included, so a test can compare order
// and count at once. The text that scanText returns is dropped here: these tests look at names
// only.
std::vector<std::string> scan(const std::string& text,
                              DeclarationKind kind = DeclarationKind::Texture) {
  std::istringstream in(text);
  std::vector<std::string> names;
  scanText(in, kind, [&](const std::string& name) { names.push_back(name); });
  return names;
}

using Names = std::vector<std::string>;

// The kinds that the looping tests run through. The list is written by hand, so a kind added to
// the enum is covered by those loops only once it is named here too.
constexpr DeclarationKind kAllKinds[] = {DeclarationKind::Texture, DeclarationKind::Color,
                                         DeclarationKind::Pigment, DeclarationKind::Finish,
                                         DeclarationKind::Normal,  DeclarationKind::Material};

}  // namespace

// Shows which breaks a declaration survives. Only '#' and "declare" are tied to one line; NAME,
// '=' and the keyword may follow on later lines, since the token history outlives a line end. A
// foreign word in between ends the match: after "= plain" the next-line "texture" no longer stands
// directly behind '='.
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

// One text is scanned once per kind, so the declarations of the other kinds act as misses each
// time. The X names are expected under no kind: words are compared whole and by letter case, which
// makes "rgbx" or "RGB" ordinary tokens.
TEST(ScanText, EachKindTakesOnlyItsOwnWords) {
  const std::string text =
      "#declare T = texture {}\n#declare C = color Red\n#declare P = pigment { P1 }\n"
      "#declare F = finish {}\n#declare N = normal { bumps }\n#declare M = material {}\n"
      "#declare R1 = rgb <1, 0, 0>;\n#declare R2 = rgbf 1\n#declare R3 = rgbt 1\n"
      "#declare R4 = rgbft <1, 1, 1, 0, 0>\n#declare S1 = srgb 1\n#declare S2 = srgbf 1\n"
      "#declare S3 = srgbt 1\n#declare S4 = srgbft 1\n"
      // near misses: other spellings, other letter case, longer words
      "#declare X1 = colour Red\n#declare X2 = COLOR Red\n#declare X3 = RGB 1\n"
      "#declare X4 = rgbx 1\n#declare X5 = srgbtf 1\n#declare X6 = s rgb 1\n"
      "#declare X7 = Pigment {}\n#declare X8 = pigments {}\n#declare X9 = FINISH {}\n"
      "#declare X10 = rgb_\n#declare X11 = sergb 1\n";
  const struct {
    DeclarationKind kind;
    Names expected;
  } cases[] = {
      {DeclarationKind::Texture, {"T"}},
      {DeclarationKind::Color, {"C", "R1", "R2", "R3", "R4", "S1", "S2", "S3", "S4"}},
      {DeclarationKind::Pigment, {"P"}},
      {DeclarationKind::Finish, {"F"}},
      {DeclarationKind::Normal, {"N"}},
      {DeclarationKind::Material, {"M"}},
  };
  for (const auto& c : cases) EXPECT_EQ(scan(text, c.kind), c.expected) << kindWords(c.kind).option;
  // The keyword of another kind is an identifier: it can be a declared name.
  EXPECT_EQ(scan("#declare rgb = texture {}\n#declare pigment = texture {}"),
            (Names{"rgb", "pigment"}));
}

// The message form counts only when "deprecated", or "deprecated once", stands directly behind the
// declare word and the string closes on the same line. In other cases the quote is an ordinary
// token that breaks the history: with two messages, the second quote leaves T without a declare
// word before it, so nothing is found.
TEST(ScanText, DeprecatedDeclarations) {
  const struct {
    const char* text;
    Names expected;
  } cases[] = {
      {"#declare deprecated once \"msg\" T = texture {", {"T"}},
      {"#declare deprecated \"msg\" T = texture {", {"T"}},
      {"#declare deprecated once \"See glass_old.inc: T_Glass1\" T_Glass1 =\ntexture {",
       {"T_Glass1"}},
      {"#declare deprecated once\n\"msg\"\nT\n=\ntexture {", {"T"}},
      {"# declare deprecated once \"\" T = texture {", {"T"}},
      // the message is a string: comment marks and escaped quotes in it are text
      {"#declare deprecated \"a // b /* \\\"c\\\" */\" T = texture {} #declare U = texture {}",
       {"T", "U"}},
      {"#declare deprecated \"a\\\\\" T = texture {}", {"T"}},
      // without a message the old rules hold: "deprecated" is the name
      {"#declare deprecated = texture {}", {"deprecated"}},
      {"#declare deprecated once = texture {}", {}},
      {"#declare deprecated \"unclosed T = texture {}", {}},
      {"#declare deprecated \"cut\nT\" T = texture {}", {}},
      {"#declare deprecated once once \"m\" T = texture {}", {}},
      {"#declare deprecated \"m\" \"n\" T = texture {}", {}},
      {"#declare once \"m\" T = texture {}", {}},
      {"#declare \"m\" T = texture {}", {}},
      {"#declare Deprecated \"m\" T = texture {}", {}},
      {"#declare X deprecated \"m\" T = texture {}", {}},
      {"#declare deprecated /* c */ \"m\" T = texture {}", {}},
      {"/* #declare deprecated \"m\" T = texture {} */", {}},
      {"// #declare deprecated \"m\" T = texture {}", {}},
      {"#declare deprecated \"m\" T = color Red", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(scan(c.text), c.expected) << c.text;
  // The message form is tried with the keyword of each kind, placed on the following line so that
  // the history set up by the message must also survive a line end.
  for (DeclarationKind kind : kAllKinds) {
    const std::string keyword(kindWords(kind).keyword);
    EXPECT_EQ(scan("#declare deprecated once \"m\" D =\n  " + keyword + " {}", kind), Names{"D"})
        << keyword;
  }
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

// Both limits are tried on either side: 9999 empty lines still let the declaration be read and
// 10000 do not, and the cut at 253 characters is placed behind different tokens.
TEST(ScanText, EmptyLineLimitAndLongLines) {
  std::string before(9999, '\n');
  EXPECT_EQ(scan(before + "#declare A = texture {}"), Names{"A"});
  std::string tooMany(10000, '\n');
  EXPECT_EQ(scan(tooMany + "#declare A = texture {}"), Names{});
  // Long lines are cut after 253 characters; the remembered '#' does not
  // survive into the next piece, but the token history does.
  std::string cutAfterHash = std::string(252, ' ') + "#declare A = texture {}";
  // With 252 blanks, '#' is character 253 and ends the first piece. The next piece starts with
  // "declare" and no remembered '#', so the word counts as an identifier.
  EXPECT_EQ(scan(cutAfterHash), Names{});
  std::string cutAfterEquals = std::string(241, ' ') + "#declare A = texture {}";
  // Here 241 blanks and the 12 characters of "#declare A =" fill the piece exactly. Only "texture"
  // falls into the next one, and it needs just the token history.
  EXPECT_EQ(scan(cutAfterEquals), Names{"A"});
  std::string fits = std::string(200, ' ') + "#declare A = texture {}";
  EXPECT_EQ(scan(fits), Names{"A"});
}

namespace {

// The declaration rules written plainly, token by token, as a reference for
// the scanner's shortcuts.
bool isRgbFamily(const std::string& t) {
  // Whole words are compared, so a longer word such as "rgbft" does not match through its
  // beginning "rgb", and "rgbx" does not match at all.
  for (const char* word : {"rgb", "rgbf", "rgbt", "rgbft", "srgb", "srgbf", "srgbt", "srgbft"})
    if (t == word) return true;
  return false;
}

// |viaMessage| counts the names declared behind a deprecation message.
Names referenceScan(const std::string& text, DeclarationKind kind,
                    std::size_t* viaMessage = nullptr) {
  const std::string keyword(kindWords(kind).keyword);
  std::istringstream in(text);
  LineReader reader(in);
  Names names;
  std::string line, token, candidate;
  // Classes of the last three tokens, h1 being the newest: 1 is the declare word, 2 is '=', 3 a
  // word of the wanted kind, 5 another identifier and 0 anything else. They live outside the line
  // loop because a declaration may span lines.
  int h1 = 0, h2 = 0, h3 = 0;
  // The texts are kept beside the classes because class 5 alone cannot tell "deprecated" or "once"
  // from an ordinary name.
  std::string before1, before2;  // the last two classified tokens
  bool afterMessage = false;
  long depth = 0;
  // Counts over the whole text and is not reset by a line with content, so empty lines spread
  // between declarations add up towards the limit.
  unsigned emptyLines = 0;
  while (!reader.atEnd() && emptyLines < 10000) {
    // Starts anew for each piece, so no '#', '/' or '*' can pair with a character on the next line
    // or behind a cut. The token history and the comment depth do carry over.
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
        // Inside a comment every token replaces the remembered character, identifiers too, so "* x
        // /" does not close it. Outside, identifiers leave it alone, so "/ x *" opens one. The
        // history is left untouched while the depth is not 0.
        remembered = c;
        continue;
      }
      // "#declare deprecated [once] "message"": past a message closed on this
      // line the history is as after the declare word.
      const bool afterDeprecated = h1 == 5 && h2 == 1 && before1 == "deprecated";
      const bool afterOnce =
          h1 == 5 && h2 == 5 && h3 == 1 && before1 == "once" && before2 == "deprecated";
      // Both class and text have to fit: in "X deprecated" the token before "deprecated" is an
      // identifier, not the declare word, so its quote opens no message.
      if (token == "\"" && (afterDeprecated || afterOnce)) {
        std::size_t k = 0;
        while (k < rest.size() && rest[k] != '"') k += rest[k] == '\\' ? 2 : 1;
        if (k < rest.size()) {
          // Removes the message and its closing quote unread, so comment marks inside it never
          // reach the tests above.
          rest.remove_prefix(k + 1);
          // Replaces the '#' still remembered from the declare word. Without this, a "declare"
          // right behind the message would count as a new declare word instead of a name.
          remembered = '"';
          // Puts the history back to the state just after the declare word, so that NAME, '=' and
          // the keyword then match by the same test as in the short form.
          h1 = 1;
          h2 = h3 = 0;
          before1 = before2 = "";
          afterMessage = true;
          continue;
        }
      }
      int cls;
      // The order of these tests matters. "declare" without a remembered '#' falls through to the
      // identifiers, and the wanted keyword is taken before them, so "texture" cannot be a
      // declared name while textures are sought but can be one for another kind.
      if (token == "declare" && remembered == '#')
        cls = 1;
      else if (token == "=")
        cls = 2;
      else if (token == keyword || (kind == DeclarationKind::Color && isRgbFamily(token)))
        cls = 3;
      else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
        cls = 5;
        // Still the declared name when the match is made, because neither '=' nor the keyword
        // overwrites it.
        candidate = token;
      } else {
        cls = 0;
        // Only tokens of this class are remembered here. A digit therefore displaces a slash, as
        // in "3 / 4", while names, '=' and keywords keep it.
        remembered = c;
      }
      // For "#declare A = texture" the classes run 0, 1, 5, 2, 3. When "texture" arrives, h1 is 2,
      // h2 is 5 and h3 is 1, so A is reported. Any extra token in between shifts one of the three
      // and the match fails.
      if (cls == 3 && h1 == 2 && h2 == 5 && h3 == 1) {
        names.push_back(candidate);
        if (afterMessage && viaMessage) ++*viaMessage;
      }
      // The flag lasts until the next declare word. A match needs class 1 three tokens back, set
      // either here or by a message, so the flag tells which of the two led to it.
      if (cls == 1) afterMessage = false;
      // Shifted oldest first; in another order a value would be overwritten before it was passed
      // on.
      h3 = h2;
      h2 = h1;
      h1 = cls;
      before2 = before1;
      before1 = token;
    }
  }
  return names;
}

}  // namespace

TEST(ScanText, AgreesWithThePlainRulesOnRandomText) {
  const char* const pieces[] = {"#",
                                "declare",
                                "texture",
                                "color",
                                "=",
                                "/",
                                "*",
                                "//",
                                "/*",
                                "*/",
                                "x",
                                "T_1",
                                "Name",
                                "12",
                                "{",
                                "}",
                                " ",
                                "  ",
                                "\t",
                                "\n",
                                "\n",
                                "\r\n",
                                "a/b",
                                "#declare",
                                "declare=",
                                "\xE9",
                                "#declare ",
                                "#declare ",
                                "Name ",
                                " = ",
                                " = ",
                                "texture ",
                                "color ",
                                " /",
                                "* ",
                                "rgb ",
                                "srgbft",
                                "rgbx",
                                "pigment",
                                "finish",
                                "normal",
                                "material",
                                "deprecated ",
                                "once ",
                                "\"m\" ",
                                "\"a /* b\" ",
                                "\"q\\\"\" ",
                                "\"open ",
                                "#declare deprecated "};
  std::size_t matches = 0, viaMessage = 0;
  // A fixed start value makes the random texts the same on every run, so a failure can be
  // repeated.
  unsigned state = 99;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    int length = 1 + round % 120;
    auto next = [&state](unsigned n) {
      // A linear congruential step; unsigned overflow wraps by definition. The result is taken
      // from the upper bits because the low bits of such a generator repeat after few steps.
      state = state * 1103515245u + 12345u;
      return (state >> 16) % n;
    };
    // What may stand between the words of a built declaration. Some gaps keep it valid and others
    // break it: an empty gap behind "declare" gives "declareN", yet before '=' it does no harm.
    const char* const gaps[] = {" ", " ", "\n", "", "/* c */", "// c\n", "*/", "x", "\r\n", "9"};
    const char* const skeleton[] = {"#", "declare", "N", "=", "texture", "color"};
    const char* const keywords[] = {"texture", "color",  "rgbt",    "pigment",
                                    "finish",  "normal", "material"};
    const char* const prefixes[] = {"", "", "deprecated \"m\" ", "deprecated once \"//\" "};
    for (int i = 0; i < length; ++i) {
      // Pieces picked purely at random would seldom line up as a declaration, so about one step in
      // four builds one from the skeleton with a random keyword and random gaps.
      if (next(4) == 0) {  // a declaration, perhaps broken by what stands between its words
        for (int k = 0; k < 5; ++k) {
          text += k == 4 ? keywords[next(7)] : skeleton[k];
          text += gaps[next(sizeof gaps / sizeof gaps[0])];
          if (k == 1) text += prefixes[next(4)];
        }
      } else {
        text += pieces[next(sizeof pieces / sizeof pieces[0])];
      }
    }
    // A run of 300 letters is longer than one piece, so a cut falls inside it or at its edge
    // wherever the text before it ends.
    if (round % 50 == 0) text += std::string(300, 'w') + " # declare Q = texture";  // cut lines
    for (DeclarationKind kind : kAllKinds) {
      Names expected = referenceScan(text, kind, &viaMessage);
      // Stops at the first difference, since one broken rule would otherwise fail for thousands of
      // texts.
      ASSERT_EQ(scan(text, kind), expected) << kindWords(kind).option << ", text: " << text;
      matches += expected.size();
    }
  }
  // The texts must exercise matches, not only misses.
  EXPECT_GT(matches, 200u);
  // Matches behind a message are counted apart, because the total above could be reached by short
  // declarations alone.
  EXPECT_GT(viaMessage, 30u);
}

TEST(ScanText, AgreesWithThePlainRulesAtBlockPieceAndBufferBorders) {
  std::vector<std::string> texts;
  // Marks, line ends and declarations at every place of the first blocks.
  for (std::size_t at = 0; at < 140; ++at) {
    const std::string blanks(at, ' ');
    texts.push_back(std::string(at, 'x') + "#declare A = texture {}\n");
    texts.push_back(blanks + "/* c */ #declare B = texture {}");
    texts.push_back("a\n" + blanks + "\r\n\r\n#declare C =\r\n texture {}");
    texts.push_back(std::string(at, '\n') + "// c\n#declare D = texture {}");
    texts.push_back(blanks + "/ x /\n#declare E = texture {} // F\n*/ #declare G = texture {}");
    texts.push_back("/*" + blanks + "*/#declare H = texture {}");
    texts.push_back(blanks + "#declare deprecated \"m\" I = texture {}");
    // The type word on the next line, and then a declaration across that
    // line's cut after a full piece.
    texts.push_back(std::string(at, 'x') + " #declare J =\n" + std::string(at % 8, ' ') +
                    "texture" + std::string(240, ' ') + "#declare K = texture {}\n");
  }
  // Declarations, "//" and "/*" around the cut after a full piece.
  for (std::size_t at = 225; at < 260; ++at) {
    // The declaration has 23 characters: with 230 blanks it just fits into the first piece, from
    // 231 to 252 the cut falls inside it, and from 253 it starts in the next piece.
    const std::string blanks(at, ' ');
    texts.push_back(blanks + "#declare A = texture {}");
    texts.push_back(blanks + "// #declare B = texture {}");
    texts.push_back(blanks + "/* */ #declare C = texture {}");
    texts.push_back(blanks + "#declare deprecated \"m\" D = texture {}");
    texts.push_back(std::string(at, 'w') + " #declare E = texture {}");
  }
  // Lines around one, two and three pieces long, then empty lines up to the
  // limit: a line end right behind a full piece counts as an empty line.
  for (std::size_t length : {252u, 253u, 254u, 505u, 506u, 507u, 759u}) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
      for (std::size_t empty : {9998u, 9999u}) {
        // With 253 letters the line end adds one empty line of its own, so 9999 more reach the
        // limit and A stays unread, while 9998 leave it within reach.
        texts.push_back(std::string(length, 'w') + lineEnd + std::string(empty, '\n') +
                        "#declare A = texture {}");
        texts.push_back(std::string(length - 1, ' ') + "\r" + lineEnd + std::string(empty, '\n') +
                        "#declare B = texture {}");
      }
    }
  }
  // The last empty line before the limit at every place of a block.
  for (std::size_t at = 0; at < 70; ++at) {
    for (std::size_t empty : {9999u, 10000u}) {
      // When letters come first, the first line end closes their line, so 10000 line ends make
      // only 9999 empty lines and A is still found. Only with no letters does the same count reach
      // the limit.
      texts.push_back(std::string(at, 'x') + std::string(empty, '\n') + "#declare A = texture {}");
      std::string crlf(at, 'x');
      for (std::size_t i = 0; i < empty; ++i) crlf += "\r\n";
      texts.push_back(crlf + "#declare B = texture {}");
    }
  }
  // Empty lines while a declaration waits for its next word count as well.
  for (std::size_t empty = 9997; empty <= 10001; ++empty) {
    // The first line end closes the line of the declaration, so the empty lines number one less:
    // with 10000 line ends "texture" is still read, with 10001 it is not.
    texts.push_back("#declare A =" + std::string(empty, '\n') + "texture {}");
    std::string crlf = "#declare B =";
    for (std::size_t i = 0; i < empty; ++i) crlf += "\r\n";
    texts.push_back(crlf + "texture {}");
    texts.push_back("#declare C" + std::string(empty - 2, '\n') + std::string(253, ' ') +
                    "\n=\ntexture {}");
    texts.push_back("#declare D =" + std::string(empty - 1, '\n') + std::string(506, 'w') +
                    "\r\ntexture {}");
  }
  // Declarations, comments and "\r\n" across the end of the read buffer.
  for (std::size_t before = LineReader::kReadSize - 136; before < LineReader::kReadSize + 24;
       before += 9) {
    // The start moves in steps of nine bytes from 136 before the read size to just past it, so the
    // end of the buffer meets different parts of the texts.
    texts.push_back(std::string(before, ' ') + "#declare A = texture {}");
    texts.push_back(std::string(before, 'w') + "\r\n\r\n/* */ #declare B =\ntexture {}");
    texts.push_back(std::string(before, ' ') + "// x\n#declare C = texture {} /* */");
    texts.push_back(std::string(before, 'w') + "\n#declare D =\n   texture {}");
  }
  for (const std::string& text : texts) {
    // The size and the first 300 bytes are shown, as many of these texts run to thousands of blank
    // characters.
    ASSERT_EQ(scan(text), referenceScan(text, DeclarationKind::Texture))
        << "text of " << text.size() << " bytes: " << text.substr(0, 300);
  }
}

TEST(ScanText, AgreesWithThePlainRulesWhereDeclarationsAndCommentsStart) {
  // "#declare NAME =" and "//" are taken in one step where they start a
  // stretch of tokens; each text leaves that step somewhere else.
  const char* const texts[] = {
      "#declare X = texture {}",
      "#declaredX = texture {}",
      "#declare_ X = texture {}",
      "#declare",
      "#declare X",
      "#declare X =",
      "#declare X =\n",
      "#declare X =\r\ntexture {}",
      "#declare declare = texture {}",
      "#declare deprecated = texture {}",
      "#declare deprecated \"m\" T = texture {}",
      "#declare texture = texture {}",
      "#declare rgb = color rgb 1",
      "#declare srgbt = texture {}",
      "#declare 9X = texture {}",
      "#declare\tX\t=\ttexture {}",
      "#declare  X  =  texture {}",
      "#declare X texture = texture {}",
      "#declare X = texture declare Y = texture {}",
      "#declare X == texture {}",
      "#declare X = # declare Y = texture {}",
      "#declare X = // c\ntexture {}",
      "#declare X // c\n= texture {}",
      "#declare X = /* c */ texture {}",
      "#declare X = \"s\" texture {}",
      "/* #declare X = texture {} */ #declare Y = texture {}",
      "// #declare X = texture\n#declare Y = texture {}",
      "//#declare X = texture {}\n#declare Y = texture {}",
      "x // y\n/ / #declare Z = texture {}",
      "*/ // c\n#declare A = texture {}",
      "/* // */ #declare A = texture {}\n*/ #declare B = texture {}",
      "#declare A =\n// c\ntexture {}",
      "#declare A = //\n#declare B = texture {}",
      "#declare X =\n texture declare Y = texture {}",
      "#declare X = \t\r\n\t texture{}",
      "#declare X =\n\n texture {}",
      "#declare X =\ntextures {}",
      "#declare X =\ntexture",
      "#declare X =\nmaterial",
      "#declare X =\nmaterial {}",
      "#declare X =\nmaterials {}",
      "#declare X = \n color rgb 1",
  };
  for (const char* text : texts) {
    // Each text is tried with all kinds, since a word such as "rgb" or "material" is a keyword for
    // one kind and a possible name for the rest.
    for (DeclarationKind kind : kAllKinds)
      EXPECT_EQ(scan(text, kind), referenceScan(text, kind))
          << kindWords(kind).option << ": " << text;
  }
}

// The listing keeps repeats while the set keeps the first appearance of each name. A file with
// declarations of another kind only leaves both empty.
TEST(ScanFile, ListsEveryDeclarationAndKeepsEachNameOnce) {
  const struct {
    const char* text;
    const char* listing;
    Names names;
  } cases[] = {
      {"#declare T1 = texture {}\n#declare T2 = texture {}\n#declare T1 = texture {}\n"
       "#declare T_3 = texture {}\n#declare T2 = texture {}\n",
       "  T1\n  T2\n  T1\n  T_3\n  T2\n",
       {"T1", "T2", "T_3"}},
      {"#declare Only = texture {}\n", "  Only\n", {"Only"}},
      {"#declare Same = texture {}\n#declare Same = texture {}\n", "  Same\n  Same\n", {"Same"}},
      {"#declare C = color rgb 1;\n", "", {}},
  };
  for (const auto& c : cases) {
    // A new file system for each case lets them all use the same path without seeing an earlier
    // text.
    MemoryFileSystem fs;
    fs.addFile("/lib/a.inc", c.text);
    const FileScan scan = scanFile(fs, "/lib/a.inc", DeclarationKind::Texture);
    EXPECT_EQ(scan.listing, c.listing);
    Names names;
    for (std::size_t k = 0; k < scan.names.count(); ++k) names.emplace_back(scan.names.at(k));
    EXPECT_EQ(names, c.names) << c.listing;
  }
}

TEST(ScanFile, KeepsEachNameOnceInFilesOfEverySize) {
  // Files of some names and of more than a table on the stack takes, with
  // listings shorter and longer than the buffer they are gathered in, names
  // differing only near their end and repeats near and far: the set is the
  // names in order of first appearance, the listing every declaration. (1024
  // lines of 13-byte names make a listing of exactly 16 KiB.)
  const struct {
    int declarations;
    int distinct;
    std::size_t nameLength;
  } cases[] = {
      {9, 3, 2},      {40, 40, 7},  {40, 13, 16},    {1024, 1000, 13},
      {900, 450, 60}, {1025, 7, 5}, {3000, 2999, 9}, {5000, 5000, 40},
  };
  for (const auto& c : cases) {
    std::string text, listing;
    Names expected;
    for (int k = 0; k < c.declarations; ++k) {
      // The first |distinct| names are new; later ones are drawn from the same range. With 13
      // distinct names, k = 13 repeats name 0 and k = 14 name 7. With 7 distinct names the product
      // is a multiple of 7, so all later lines repeat name 0.
      const int n = k < c.distinct ? k : (k * 7) % c.distinct;
      std::string name = "T" + std::to_string(n);
      // Pads behind the 'T', which leaves the differing digits at the end: length 13 turns "T7"
      // into 'T', eleven underscores and '7'. The comparison keeps the unsigned difference from
      // wrapping when a name is already long enough.
      name.insert(1, c.nameLength > name.size() ? c.nameLength - name.size() : 0, '_');
      text += "#declare " + name + " = texture {}\n";
      listing += "  " + name + "\n";
      // Later names repeat ones already seen, so the expected set is complete after |distinct|
      // lines and is in order of first appearance.
      if (k < c.distinct) expected.push_back(name);
    }
    MemoryFileSystem fs;
    fs.addFile("/lib/a.inc", text);
    const FileScan scan = scanFile(fs, "/lib/a.inc", DeclarationKind::Texture);
    const std::string shown = std::to_string(c.declarations) + " of " + std::to_string(c.distinct);
    EXPECT_EQ(scan.listing, listing) << shown;
    Names names;
    for (std::size_t k = 0; k < scan.names.count(); ++k) names.emplace_back(scan.names.at(k));
    EXPECT_EQ(names, expected) << shown;
  }
}
