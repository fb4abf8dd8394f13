#include "scene/selection_block.h"

#include <string>

#include "collect/text_helpers.h"
#include "scene/pov_text.h"

void writeSampleCase(std::ostream& out, std::string_view sourcePath, std::string_view name,
                     bool colorMode, std::string_view blockIndent, std::uint32_t caseNumber,
                     bool terminate) {
  const SceneWords& w = sceneWords(colorMode);
  out << blockIndent << "  #case (" << caseNumber << ")\n";
  out << blockIndent << "    #declare " << w.file << " = " << povString(fileNameOf(sourcePath))
      << '\n';
  if (colorMode)
    out << blockIndent << "    #declare Color = color " << name << (terminate ? ";" : "") << '\n';
  else
    out << blockIndent << "    #declare Texture = texture { " << name << " }\n";
  out << blockIndent << "    #declare " << w.name << " = " << povString(name) << '\n';
  out << blockIndent << "    #break\n";
}

namespace {

void writeSourceCases(std::ostream& out, const TIncludesListList& catalogue, std::size_t g,
                      std::size_t s, bool colorMode, std::string_view blockIndent, bool terminate,
                      std::uint32_t& caseNumber) {
  const std::string& source = catalogue.sourceKey(g, s);
  for (std::size_t k = 0; k < catalogue.nameCount(g, s); ++k)
    writeSampleCase(out, source, catalogue.nameAt(g, s, k), colorMode, blockIndent, ++caseNumber,
                    terminate);
}

void writeGroupCases(std::ostream& out, const TIncludesListList& catalogue, std::size_t g,
                     bool colorMode, std::string_view blockIndent, bool terminate,
                     std::uint32_t& caseNumber) {
  for (std::size_t s = 0; s < catalogue.sourceCount(g); ++s)
    writeSourceCases(out, catalogue, g, s, colorMode, blockIndent, terminate, caseNumber);
}

}  // namespace

void writeSelectionBlock(std::ostream& out, const TIncludesListList& catalogue,
                         SelectionScope scope, std::size_t index, bool colorMode,
                         std::string_view blockIndent, bool terminate) {
  const SceneWords& w = sceneWords(colorMode);
  const std::string_view kind = colorMode ? "Color" : "Texture";
  out << blockIndent << "#switch (" << w.nr << ")\n";
  std::uint32_t caseNumber = 0;
  switch (scope) {
    case SelectionScope::OneSource:
      if (index < catalogue.sourceCount(0))
        writeSourceCases(out, catalogue, 0, index, colorMode, blockIndent, terminate, caseNumber);
      break;
    case SelectionScope::AllSources:
      writeGroupCases(out, catalogue, 0, colorMode, blockIndent, terminate, caseNumber);
      break;
    case SelectionScope::OneGroup:
      if (index < catalogue.groupCount())
        writeGroupCases(out, catalogue, index, colorMode, blockIndent, terminate, caseNumber);
      break;
    case SelectionScope::AllGroups:
      for (std::size_t g = 0; g < catalogue.groupCount(); ++g)
        writeGroupCases(out, catalogue, g, colorMode, blockIndent, terminate, caseNumber);
      break;
  }
  out << blockIndent << "#end\n";
  out << blockIndent << "#ifdef (" << w.nr << ")\n";
  out << blockIndent << "  #debug concat(\">>>>>>>> " << kind << " nr. \", str(" << w.nr
      << ", 0, 0), \": \")\n";
  out << blockIndent << "#end\n";
  out << blockIndent << "#ifdef (" << w.name << ")\n";
  out << blockIndent << "  #debug concat(\"\\\"\", " << w.name << ", \"\\\" from file \\\"\", "
      << w.file << ", \"\\\"\\n\")\n";
  out << blockIndent << "#end\n";
}
