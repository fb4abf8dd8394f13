/*
 * Checks how scene text is built, from the smallest piece up: quoting of names, rounding of image
 * counts, the "#switch" block, then whole scenes with their ini text. Each writer fills a string
 * stream, so spaces, newlines and semicolons are part of what is compared. Names go into a
 * catalogue by addName and pass through selectSources before a block or scene is written. The
 * whole-scene tests look for fragments, so text between these can change unnoticed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "scene/pov_text.h"
#include "scene/scene_file.h"
#include "scene/scene_preamble.h"
#include "scene/selection_block.h"

TEST(PovText, EscapesWhatPovRayDecodes) {
  // An include name gets a backslash before the quote but keeps its own backslash single.
  EXPECT_EQ(povIncludeName("/lib/a\"b\\c.inc"), "\"/lib/a\\\"b\\c.inc\"");
  // A string literal doubles the backslash as well, so the two functions can't stand in for each
  // other.
  EXPECT_EQ(povString("a\"b\\c.inc"), "\"a\\\"b\\\\c.inc\"");
}

// Backslashes matter only in a run right before a quote or the end of the path. An even run reads
// as pairs and leaves the quote's escape intact; an odd run takes the next backslash or the
// closing quote with it. Control characters, DEL included, are refused anywhere.
TEST(PovText, IncludeNamesPovRayCanReadBack) {
  const struct {
    std::string_view path;
    bool quotable;
  } cases[] = {
      {"/lib/plain.inc", true},
      {"/lib/sp ace;#'.inc", true},
      {"C:\\POV\\LIB.INC", true},
      {"/lib/dq\"x.inc", true},            // written as dq\"x
      {"/lib/two\\\\\"x.inc", true},       // \\ stays, \" is the quote
      {"/lib/ends\\\\", true},             // an even run before the closing quote
      {"/lib/a\\\" #fopen x.inc", false},  // the pair would swallow the quote
      {"/lib/ends\\", false},
      {"/lib/new\nline.inc", false},
      {"/lib/tab\t.inc", false},
      {"/lib/del\x7F.inc", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isIncludeQuotable(c.path), c.quotable) << "path: " << c.path;
}

// Double quotes are the default wrapping and single quotes serve a name that holds a double quote,
// so a name with both kinds fits neither. iniFileValue returns text even for such a name; only
// isIniNameable tells that it can't be used.
TEST(PovText, IniValuesQuotedWhereNeeded) {
  const struct {
    std::string_view name;
    std::string_view value;
    bool nameable;
  } cases[] = {
      {"tiles.pov", "tiles.pov", true},
      {"my-tiles_2.pov", "my-tiles_2.pov", true},
      {"a;b.pov", "\"a;b.pov\"", true},
      {"a#b.pov", "\"a#b.pov\"", true},
      {"it's.pov", "\"it's.pov\"", true},
      {"sp ace.pov", "\"sp ace.pov\"", true},
      {"dq\"x.pov", "'dq\"x.pov'", true},
      {"both\"'.pov", "'both\"'.pov'", false},
      {"back\\slash.pov", "\"back\\slash.pov\"", false},
      {"new\nline.pov", "\"new\nline.pov\"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iniFileValue(c.name), c.value) << "name: " << c.name;
    EXPECT_EQ(isIniNameable(c.name), c.nameable) << "name: " << c.name;
  }
}

TEST(ImageCount, RoundsUp) {
  // No samples means no images, not one empty image.
  EXPECT_EQ(imageCountFor(0, 12), 0u);
  EXPECT_EQ(imageCountFor(12, 12), 1u);
  // The thirteenth sample needs a second image, though it fills only one of the 12 places.
  EXPECT_EQ(imageCountFor(13, 12), 2u);
  EXPECT_EQ(imageCountFor(5, 1), 5u);
}

// The case number runs on from one source to the next: T1 is case 1 of a.inc, T2 is case 2 of b,
// not case 1 again. The whole block is compared, so the trace lines and the order of the
// declarations are fixed too.
TEST(SelectionBlock, NumbersCasesAcrossSourcesWithTheirFiles) {
  TIncludesListList catalogue(false);
  catalogue.addName("", "/lib/a.inc", "T1");
  catalogue.addName("", "/lib/b", "T2");
  std::ostringstream out;
  writeSelectionBlock(out, selectSources(catalogue, SelectionScope::AllSources, 0),
                      DeclarationKind::Texture, "  ", false);
  EXPECT_EQ(out.str(),
            "  #switch (TextureNr)\n"
            "    #case (1)\n"
            "      #declare TextureFile = \"a.inc\"\n"
            "      #declare Texture = texture { T1 }\n"
            "      #declare TextureName = \"T1\"\n"
            "      #break\n"
            "    #case (2)\n"
            "      #declare TextureFile = \"b\"\n"
            "      #declare Texture = texture { T2 }\n"
            "      #declare TextureName = \"T2\"\n"
            "      #break\n"
            "  #end\n"
            "  #ifdef (TextureNr)\n"
            "    #debug concat(\">>>>>>>> Texture nr. \", str(TextureNr, 0, 0), \": \")\n"
            "  #end\n"
            "  #ifdef (TextureName)\n"
            "    #debug concat(\"\\\"\", TextureName, \"\\\" from file \\\"\", TextureFile, "
            "\"\\\"\\n\")\n"
            "  #end\n");
}

// A colour is declared without braces, so nothing closes it but the optional semicolon. The
// newline in each expected string matters: without it the plain form would also match the
// terminated one.
TEST(SelectionBlock, ColourCaseEndsInSemicolonOnlyWhenAsked) {
  std::ostringstream plain, terminated;
  writeSampleCase(plain, "/c.inc", "Red", DeclarationKind::Color, "", 1, false);
  writeSampleCase(terminated, "/c.inc", "Red", DeclarationKind::Color, "", 1, true);
  EXPECT_NE(plain.str().find("    #declare Color = color Red\n"), std::string::npos);
  EXPECT_NE(terminated.str().find("    #declare Color = color Red;\n"), std::string::npos);
}

TEST(SceneText, TemplateHeaderDeclaresCountsWithSemicolons) {
  TIncludesListList catalogue(false);
  // Thirteen names at 12 per image are one more than fills an image, so the count, the clock
  // formula and the frame number all depend on rounding up.
  for (int i = 1; i <= 13; ++i) catalogue.addName("", "/a.inc", "T" + std::to_string(i));
  RunSettings settings;
  settings.layout = LayoutMode::Template;
  settings.samplesPerImage = 12;
  std::istringstream templ("A\n#include swatcher\nB\n");
  std::ostringstream scene, ini;
  writeSceneText({scene, ini, "/out/x.pov", "/out/x.ini"}, settings,
                 selectSources(catalogue, SelectionScope::AllSources, 0),
                 {&templ, nullptr, "01/02/2003"});
  const std::string text = scene.str();
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // scene begins with the header, ahead of the template's "A".
  EXPECT_EQ(text.rfind("\n// ***", 0), 0u);
  // The factor 24 is 2 images times 12 samples. Clock 0 gives int(1.5) = 1 and clock 0.5 gives
  // int(13.5) = 13, the first sample of the second image. The extra half keeps a product slightly
  // below 12 from being cut to 12.
  EXPECT_NE(text.find("#declare TexturesCount = 13;\n#declare TextureNr = int(24*clock+1.5);\n"),
            std::string::npos);
  // The template goes on right after the inserted code, with "B" as its next line.
  EXPECT_NE(
      text.find("// End of code inserted by SWATCHER\n" + std::string(kAsteriskLine) + "\n\nB\n"),
      std::string::npos);
  EXPECT_EQ(text.find("#include swatcher"), std::string::npos);
  EXPECT_NE(ini.str().find("Final_Frame=2\n"), std::string::npos);
  // The directory of "/out/x.pov" is left out, and a plain name needs no quotes.
  EXPECT_NE(ini.str().find("Input_File_Name=x.pov\n"), std::string::npos);
}

TEST(SceneText, EachKindDeclaresAndDressesItsSample) {
  // A finish or a normal has no colour of its own, so its sample gets a grey pigment beside it. A
  // material takes the place of the texture block instead of standing inside one.
  const struct {
    DeclarationKind kind;
    const char* caseLine;
    const char* look;  // the sample's dress, with the modifiers "rotate 30*y"
    const char* count;
  } cases[] = {
      {DeclarationKind::Texture, "    #declare Texture = texture { N }\n",
       "    texture {\n      Texture scale 2\n", "TexturesCount"},
      {DeclarationKind::Pigment, "    #declare Pigment = pigment { N }\n",
       "    texture {\n      pigment { Pigment } scale 2\n", "PigmentsCount"},
      {DeclarationKind::Finish, "    #declare Finish = finish { N }\n",
       "    texture {\n      pigment { color rgb <0.8, 0.8, 0.8> }\n      finish { Finish } scale "
       "2\n",
       "FinishesCount"},
      {DeclarationKind::Normal, "    #declare Normal = normal { N }\n",
       "    texture {\n      pigment { color rgb <0.8, 0.8, 0.8> }\n      normal { Normal } scale "
       "2\n",
       "NormalsCount"},
      {DeclarationKind::Material, "    #declare Material = material { N }\n",
       "    material {\n      Material scale 2\n", "MaterialsCount"},
  };
  TIncludesListList catalogue(false);
  catalogue.addName("", "/lib/a.inc", "N");
  for (const auto& c : cases) {
    // This word is the stem of the scene's identifiers: "Pigment" leads to PigmentFile,
    // PigmentName and PigmentNr.
    const std::string_view sample = sceneWords(c.kind).sample;
    RunSettings settings;
    settings.kind = c.kind;
    settings.layout = LayoutMode::Single;
    settings.samplesPerImage = 1;
    settings.modifiers = "rotate 30*y";
    std::ostringstream scene, ini;
    writeSceneText({scene, ini, "/out/x.pov", "/out/x.ini"}, settings,
                   selectSources(catalogue, SelectionScope::AllSources, 0),
                   {nullptr, nullptr, "01/02/2003"});
    const std::string text = scene.str();
    const std::string name(sample);
    // One search string spans all three declarations, so it also fixes their order and that
    // nothing comes between them.
    EXPECT_NE(text.find("    #declare " + name + "File = \"a.inc\"\n" + c.caseLine +
                        "    #declare " + name + "Name = \"N\"\n"),
              std::string::npos)
        << name;
    // Modifiers stand after the built-in scale and before the translate, so they act on the
    // pattern before it is moved up.
    EXPECT_NE(text.find(std::string(c.look) +
                        "      // Next line contains self defined modifiers\n      rotate 30*y\n"
                        "      translate 0.75*y\n    }\n    hollow\n"),
              std::string::npos)
        << name;
    EXPECT_NE(text.find(">>>>>>>> " + name + " nr. \", str(" + name + "Nr, 0, 0)"),
              std::string::npos)
        << name;
    // The plural comes from the table because it isn't always the stem plus "s", as FinishesCount
    // shows.
    EXPECT_NE(text.find("#ifndef (" + std::string(c.count) + ")\n"), std::string::npos) << name;
    EXPECT_NE(text.find("      " + name + "Name,\n"), std::string::npos) << name;  // the label
    EXPECT_NE(text.find(" " + std::string(sceneWords(c.kind).kind) + " samples on 1 image"),
              std::string::npos)
        << name;
  }
}
