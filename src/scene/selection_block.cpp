#include "scene/selection_block.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "base/text_helpers.h"
#include "base/work_ahead.h"
#include "scene/pov_text.h"

namespace {

// Puts together the cases of one source. The text around a case's number
// and name is the same for every case of a source, so it is built once.
class CaseWriter {
 public:
  CaseWriter(std::string_view quotedFile, DeclarationKind kind, std::string_view blockIndent,
             bool terminate) {
    const SceneWords& w = sceneWords(kind);
    const bool color = kind == DeclarationKind::Color;
    open_.append(blockIndent).append("  #case (");
    middle_.append(")\n").append(blockIndent).append("    #declare ").append(w.file);
    middle_.append(" = ").append(quotedFile).append("\n").append(blockIndent);
    middle_.append("    #declare ").append(w.sample).append(" = ").append(kindWords(kind).keyword);
    middle_.append(color ? " " : " { ");
    afterName_.append(color ? (terminate ? ";\n" : "\n") : " }\n");
    afterName_.append(blockIndent).append("    #declare ").append(w.name).append(" = \"");
    close_.append("\"\n").append(blockIndent).append("    #break\n");
  }

  // About what a case takes besides its name (twice) and number.
  std::size_t sizeWithoutName() const {
    return open_.size() + middle_.size() + afterName_.size() + close_.size() + 48;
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

// The cases are put together in pieces of this many, on worker threads,
// and written in order. A piece stays below the size at which the C
// library maps fresh memory for it.
constexpr std::size_t kCasesPerPiece = 400;
// Bytes of scene text the threads may put together ahead of the writer.
constexpr std::uint64_t kTextAheadBytes = 16 << 20;

// A run of cases of one source.
struct Piece {
  std::size_t group, source, firstName, endName;
  std::uint32_t firstCase;
};

// Cuts the names of source |s| of group |g| into pieces, numbering on from
// |caseNumber|.
void addSourcePieces(const TIncludesListList& catalogue, std::size_t g, std::size_t s,
                     std::uint32_t& caseNumber, std::vector<Piece>& pieces) {
  const std::size_t count = catalogue.nameCount(g, s);
  for (std::size_t k = 0; k < count; k += kCasesPerPiece) {
    const std::size_t end = std::min(count, k + kCasesPerPiece);
    pieces.push_back({g, s, k, end, caseNumber + 1});
    caseNumber += static_cast<std::uint32_t>(end - k);
  }
}

void writeCases(std::ostream& out, const TIncludesListList& catalogue,
                const std::vector<Piece>& pieces, DeclarationKind kind,
                std::string_view blockIndent, bool terminate) {
  WorkAhead<std::string> texts(
      pieces.size(),
      [&](std::size_t p, WorkAhead<std::string>::Room& room) {
        const Piece& piece = pieces[p];
        const CaseWriter cases(
            povString(fileNameOf(catalogue.sourceKey(piece.group, piece.source))), kind,
            blockIndent, terminate);
        std::string text;
        const std::size_t estimate = (piece.endName - piece.firstName) * cases.sizeWithoutName();
        room.reserve(estimate);
        text.reserve(estimate);
        std::uint32_t caseNumber = piece.firstCase;
        for (std::size_t k = piece.firstName; k < piece.endName; ++k)
          cases.append(text, catalogue.nameAt(piece.group, piece.source, k), caseNumber++);
        return text;
      },
      kTextAheadBytes);
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const std::string text = texts.take(p);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
}

}  // namespace

void writeSampleCase(std::ostream& out, std::string_view sourcePath, std::string_view name,
                     DeclarationKind kind, std::string_view blockIndent, std::uint32_t caseNumber,
                     bool terminate) {
  std::string text;
  CaseWriter(povString(fileNameOf(sourcePath)), kind, blockIndent, terminate)
      .append(text, name, caseNumber);
  out << text;
}

void writeSelectionBlock(std::ostream& out, const Selection& selection, DeclarationKind kind,
                         std::string_view blockIndent, bool terminate) {
  const SceneWords& w = sceneWords(kind);
  out << blockIndent << "#switch (" << w.nr << ")\n";
  std::uint32_t caseNumber = 0;
  std::vector<Piece> pieces;
  for (const SourceRef& ref : selection.sources)
    addSourcePieces(*selection.catalogue, ref.group, ref.source, caseNumber, pieces);
  writeCases(out, *selection.catalogue, pieces, kind, blockIndent, terminate);
  out << blockIndent << "#end\n";
  out << blockIndent << "#ifdef (" << w.nr << ")\n";
  out << blockIndent << "  #debug concat(\">>>>>>>> " << w.sample << " nr. \", str(" << w.nr
      << ", 0, 0), \": \")\n";
  out << blockIndent << "#end\n";
  out << blockIndent << "#ifdef (" << w.name << ")\n";
  out << blockIndent << "  #debug concat(\"\\\"\", " << w.name << ", \"\\\" from file \\\"\", "
      << w.file << ", \"\\\"\\n\")\n";
  out << blockIndent << "#end\n";
}
