/*
 * Holds the usage screen as a constant table, one entry per screen line, and turns it into text
 * for the console. The indentation is stored apart from the text, and the two are joined when the
 * lines are built. usageLines does that joining into a caller's list; printUsage fills a list of
 * its own through it and then writes that list line by line, giving the console a chance to pause
 * after each one.
 */
#include "driver/usage.h"

#include <string>

namespace {

struct UsageLine {
  // Blanks put before the text. It must not be negative: the cast to std::size_t would turn -1
  // into a huge count, and building the string would throw.
  int indent;
  std::string_view text;
};

// The order here is the order on the screen. A continuation line carries the column where its
// description begins: "/Ooutputfile " is 13 characters behind an indent of 2, so the next line has
// 15. Changing an option's text means working out the indent of its continuation lines again. An
// entry with empty text and indent 0 gives a blank line.
constexpr UsageLine kUsage[] = {
    {0, kVersionLine},
    {0, ""},
    {0, "This program reads texture constants from POV-Ray files and creates a POV-Ray"},
    {0, "scenery file which could be rendered with the also created POV-Ray ini file to"},
    {0, "get an easy handled overwiew of POV-Ray textures on several images."},
    {0, ""},
    {0, "Syntax: swatcher inputfile(s) [/Ooutputfile] [@listfile] [/COLORS]"},
    {17, "[/1 | /2 | /3 | /4 | /Ttemplatefile] [/Nn] [/B1 | /B2]"},
    {17, "[/Wn] [/Hn] [+A | -A] [/Ms] [/R] [/P] [/?]"},
    {0, ""},
    {2, "inputfile    Could be any POV-Ray file. Wildcards are allowed."},
    {2, "/Ooutputfile The POV-file that should be created. If none is given, the"},
    {15, "program displays only the found textures on screen."},
    {2, "@listfile    Stores or reads the names of textures from or in a file."},
    {2, "/COLORS      Reads colors instead of textures. Normally only makes sense"},
    {15, "with the standard include file \"colors.inc\"."},
    {0, ""},
    {2, "/1  Creates a POV-file for rendering 1 texture per image."},
    {2, "/2  Creates a POV-file for rendering 4x3 = 12 textures per image."},
    {2, "/3  Creates a POV-file for rendering 7x5 = 35 textures per image."},
    {2, "/4  Creates a POV-file for rendering 9x12 = 108 textures per image."},
    {0, ""},
    {2, "/Ttemplatefile  If this is given, its contents will be written to the output-"},
    {18, "file, where a line with the string \"#include swatcher\" will"},
    {18, "be replaced with the read textures."},
    {0, ""},
    {2, "/Nn  The number (n) of samples per image for creating with a template file."},
    {0, ""},
    {2, "/B1  Checkered background."},
    {2, "/B2  Crackled background."},
    {2, "/Wn  The width (n) of the images."},
    {2, "/Hn  The height (n) of the images."},
    {2, "/A   With This option the antialiasing could be switched ON (+) or OFF (-)."},
    {2, "/Ms  You can replace \"s\" with texture modifiers. Note: if there are blanks"},
    {7, "in the string it has to be written in quotes."},
    {2, "/R   This option includes subdirectories into the search for texture files"},
    {2, "/P   Prompt for key each screen."},
    {0, ""},
    {2, "Notes:"},
    {2, "- Default values: /2 /B2 /w320 /h240 +A"},
    {2, "- If a file \"swatcher.ini\" in the home directory of SWATCHER exists, SWATCHER"},
    {4, "writes its contents into the ini file belonging to the written outputfile."},
    {2, "- For rendering the written POV-file you need the true type font \"courbd.ttf\""},
    {4, "in your POV-Ray include-path."},
    {2, "- The commandline \"@* /O*\" writes the textures of all the found list files"},
    {4, "(*.lst) in the current directory into POV files with the same names like"},
    {4, "the list files in one step."},
    {2, "- If no outputfile is given, the program only lists the found textures on"},
    {4, "screen."},
    {0, ""},
    {2, "Examples:"},
    {4, "\"swatcher c:\\*.inc /R\"  scans drive c: for textures and displays the found"},
    {4, "names on screen."},
    {0, ""},
    {4, "\"swatcher c:\\*.inc /Otextures /R\"  writes a POV-Ray file \"textures.pov\""},
    {4, "for rendering the found textures with POV-Ray. Because no other option is"},
    {4, "given, the images will be rendered with 4x3 texture samples on each image."},
    {0, ""},
    {4, "\"swatcher c:\\*.inc @textures /R\"  writes the found textures to the list"},
    {4, "file \"textures.lst\"."},
    {0, ""},
    {4, "\"swatcher @textures /Otextures /4\"  writes a POV-Ray file \"textures.pov\""},
    {4, "for rendering the textures found in \"textures.lst\". Because of \"/4\", 12x9"},
    {4, "images will be rendered with the written POV-Ray file."},
    {0, ""},
    {4, "\"swatcher c:\\*.inc /Otextures /M\"scale 2\" /R\"  writes a POV-Ray file"},
    {4, "\"textures.pov\" and scales the textures by 2."},
};

}  // namespace

// |lines| is not cleared first, so a caller can put lines of its own before the usage screen.
void usageLines(TStringList& lines) {
  // An entry such as {2, "/P ..."} becomes two blanks followed by the text; the string built is a
  // copy, independent of the table.
  for (const UsageLine& usage : kUsage)
    lines.append(std::string(static_cast<std::size_t>(usage.indent), ' ') +
                 std::string(usage.text));
}

void printUsage(Console& console) {
  TStringList lines;
  usageLines(lines);
  for (std::size_t k = 0; k < lines.count(); ++k) {
    console.line(lines.at(k));
    // Called once for each line written, blank ones included, since they take up a screen row too.
    console.pauseAfterLine(true);
  }
}
