// The kinds of declaration the program collects and shows, and the words
// each kind goes by on the command line, in POV-Ray, in the scene and in
// the closing sentence.
#ifndef SWATCHER_BASE_DECLARATION_KIND_H_
#define SWATCHER_BASE_DECLARATION_KIND_H_

#include <string_view>

enum class DeclarationKind : int { Texture, Color, Pigment, Finish, Normal, Material };

struct KindWords {
  std::string_view option;    // the word after "/K" or "--kind=": "PIGMENTS"
  std::string_view keyword;   // POV-Ray's word after "=": "pigment"
  std::string_view singular;  // in sentences and scene comments: "pigment"
  std::string_view plural;    // "pigments", "finishes"
};

// The words of |kind|.
const KindWords& kindWords(DeclarationKind kind);

// Sets |kind| from an option word ("PIGMENTS", "finishes", ...; letter case
// ignored). Returns false and leaves |kind| as it was for any other word.
bool kindFromOptionWord(std::string_view word, DeclarationKind& kind);

#endif  // SWATCHER_BASE_DECLARATION_KIND_H_
