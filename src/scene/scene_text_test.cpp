#include <gtest/gtest.h>

#include <sstream>

#include "scene/pov_text.h"
#include "scene/scene_file.h"
#include "scene/scene_preamble.h"
#include "scene/selection_block.h"

TEST(PovText, EscapesWhatPovRayDecodes) {
  EXPECT_EQ(povIncludeName("/lib/a\"b\\c.inc"), "\"/lib/a\\\"b\\c.inc\"");
  EXPECT_EQ(povString("a\"b\\c.inc"), "\"a\\\"b\\\\c.inc\"");
}

TEST(ImageCount, RoundsUp) {
  EXPECT_EQ(imageCountFor(0, 12), 0u);
  EXPECT_EQ(imageCountFor(12, 12), 1u);
  EXPECT_EQ(imageCountFor(13, 12), 2u);
  EXPECT_EQ(imageCountFor(5, 1), 5u);
}

TEST(SelectionBlock, NumbersCasesAcrossSourcesWithTheirFiles) {
  TIncludesListList catalogue(false);
  catalogue.addName("", "/lib/a.inc", "T1");
  catalogue.addName("", "/lib/b", "T2");
  std::ostringstream out;
  writeSelectionBlock(out, selectSources(catalogue, SelectionScope::AllSources, 0), false, "  ",
                      false);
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

TEST(SelectionBlock, ColourCaseEndsInSemicolonOnlyWhenAsked) {
  std::ostringstream plain, terminated;
  writeSampleCase(plain, "/c.inc", "Red", true, "", 1, false);
  writeSampleCase(terminated, "/c.inc", "Red", true, "", 1, true);
  EXPECT_NE(plain.str().find("    #declare Color = color Red\n"), std::string::npos);
  EXPECT_NE(terminated.str().find("    #declare Color = color Red;\n"), std::string::npos);
}

TEST(SceneText, TemplateHeaderDeclaresCountsWithSemicolons) {
  TIncludesListList catalogue(false);
  for (int i = 1; i <= 13; ++i) catalogue.addName("", "/a.inc", "T" + std::to_string(i));
  RunSettings settings;
  settings.layout = LayoutMode::Template;
  settings.samplesPerImage = 12;
  settings.configPath = "/nonexistent/swatcher.ini";
  std::istringstream templ("A\n#include swatcher\nB\n");
  std::ostringstream scene, ini;
  writeSceneText({scene, ini, "/out/x.pov", "/out/x.ini"}, settings,
                 selectSources(catalogue, SelectionScope::AllSources, 0), &templ, "01/02/2003");
  const std::string text = scene.str();
  EXPECT_EQ(text.rfind("\n// ***", 0), 0u);
  EXPECT_NE(text.find("#declare TexturesCount = 13;\n#declare TextureNr = int(24*clock+1.5);\n"),
            std::string::npos);
  EXPECT_NE(
      text.find("// End of code inserted by SWATCHER\n" + std::string(kAsteriskLine) + "\n\nB\n"),
      std::string::npos);
  EXPECT_EQ(text.find("#include swatcher"), std::string::npos);
  EXPECT_NE(ini.str().find("Final_Frame=2\n"), std::string::npos);
  EXPECT_NE(ini.str().find("Input_File_Name=x.pov\n"), std::string::npos);
}
