#include "scene/selection_block.h"

#include <charconv>
#include <string>

#include "collect/text_helpers.h"
#include "scene/pov_text.h"

namespace {

// Writes the cases of one source. The text around a case's number and name
// is the same for every case of a source, so it is put together once.
class CaseWriter {
 public:
  CaseWriter(std::string_view quotedFile, bool colorMode, std::string_view blockIndent,
             bool terminate) {
    const SceneWords& w = sceneWords(colorMode);
    open_.append(blockIndent).append("  #case (");
    middle_.append(")\n").append(blockIndent).append("    #declare ").append(w.file);
    middle_.append(" = ").append(quotedFile).append("\n").append(blockIndent);
    middle_.append(colorMode ? "    #declare Color = color " : "    #declare Texture = texture { ");
    afterName_.append(colorMode ? (terminate ? ";\n" : "\n") : " }\n");
    afterName_.append(blockIndent).append("    #declare ").append(w.name).append(" = \"");
    close_.append("\"\n").append(blockIndent).append("    #break\n");
  }

  // Appends the five lines of case |caseNumber| for |name|.
  void append(std::string& text, std::string_view name, std::uint32_t caseNumber) const {
    char digits[16];
    const auto [last, error] = std::to_chars(digits, digits + sizeof digits, caseNumber);
    (void)error;  // a 32-bit number always fits
    text.append(open_).append(digits, static_cast<std::size_t>(last - digits));
    text.append(middle_).append(name).append(afterName_);
    appendStringBody(text, name);
    text.append(close_);
  }

 private:
  // |name| as the inside of a POV-Ray string literal (see povString).
  static void appendStringBody(std::string& text, std::string_view name) {
    bool plain = true;
    for (char c : name) plain &= c != '"' && c != '\\';
    if (plain) {
      text.append(name);
      return;
    }
    const std::string quoted = povString(name);
    text.append(quoted, 1, quoted.size() - 2);
  }

  std::string open_, middle_, afterName_, close_;
};

// Cases are collected in a text and written in large pieces.
constexpr std::size_t kFlushSize = 1 << 16;

void writeSourceCases(std::ostream& out, const TIncludesListList& catalogue, std::size_t g,
                      std::size_t s, bool colorMode, std::string_view blockIndent, bool terminate,
                      std::uint32_t& caseNumber) {
  const CaseWriter cases(povString(fileNameOf(catalogue.sourceKey(g, s))), colorMode, blockIndent,
                         terminate);
  const std::size_t count = catalogue.nameCount(g, s);
  std::string text;
  text.reserve(kFlushSize + 1024);
  for (std::size_t k = 0; k < count; ++k) {
    cases.append(text, catalogue.nameAt(g, s, k), ++caseNumber);
    if (text.size() >= kFlushSize) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      text.clear();
    }
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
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
  CaseWriter(povString(fileNameOf(sourcePath)), colorMode, blockIndent, terminate)
      .append(text, name, caseNumber);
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
