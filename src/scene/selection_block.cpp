#include "scene/selection_block.h"

#include <string>

#include "collect/text_helpers.h"
#include "scene/pov_text.h"

namespace {

// Appends one case; |quotedFile| is the source's file name as a string literal.
void appendSampleCase(std::string& text, std::string_view quotedFile, std::string_view name,
                      bool colorMode, std::string_view blockIndent, std::uint32_t caseNumber,
                      bool terminate) {
  const SceneWords& w = sceneWords(colorMode);
  text.append(blockIndent).append("  #case (").append(std::to_string(caseNumber)).append(")\n");
  text.append(blockIndent).append("    #declare ").append(w.file).append(" = ");
  text.append(quotedFile).append("\n");
  if (colorMode) {
    text.append(blockIndent).append("    #declare Color = color ").append(name);
    text.append(terminate ? ";\n" : "\n");
  } else {
    text.append(blockIndent).append("    #declare Texture = texture { ").append(name);
    text.append(" }\n");
  }
  text.append(blockIndent).append("    #declare ").append(w.name).append(" = ");
  text.append(povString(name)).append("\n");
  text.append(blockIndent).append("    #break\n");
}

// Cases are collected in a text and written in large pieces.
constexpr std::size_t kFlushSize = 1 << 16;

void writeSourceCases(std::ostream& out, const TIncludesListList& catalogue, std::size_t g,
                      std::size_t s, bool colorMode, std::string_view blockIndent, bool terminate,
                      std::uint32_t& caseNumber) {
  const std::string quotedFile = povString(fileNameOf(catalogue.sourceKey(g, s)));
  std::string text;
  for (std::size_t k = 0; k < catalogue.nameCount(g, s); ++k) {
    appendSampleCase(text, quotedFile, catalogue.nameAt(g, s, k), colorMode, blockIndent,
                     ++caseNumber, terminate);
    if (text.size() >= kFlushSize) {
      out << text;
      text.clear();
    }
  }
  out << text;
}

void writeGroupCases(std::ostream& out, const TIncludesListList& catalogue, std::size_t g,
                     bool colorMode, std::string_view blockIndent, bool terminate,
                     std::uint32_t& caseNumber) {
  for (std::size_t s = 0; s < catalogue.sourceCount(g); ++s)
    writeSourceCases(out, catalogue, g, s, colorMode, blockIndent, terminate, caseNumber);
}

}  // namespace

void writeSampleCase(std::ostream& out, std::string_view sourcePath, std::string_view name,
                     bool colorMode, std::string_view blockIndent, std::uint32_t caseNumber,
                     bool terminate) {
  std::string text;
  appendSampleCase(text, povString(fileNameOf(sourcePath)), name, colorMode, blockIndent,
                   caseNumber, terminate);
  out << text;
}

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
