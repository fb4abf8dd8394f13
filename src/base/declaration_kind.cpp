/*
 * Turns a kind into its words through a table indexed by the enum's value, and an option word back
 * into its kind by trying the kinds in turn.
 */
#include "base/declaration_kind.h"

#include "base/text_helpers.h"

namespace {

// A kind left out here can't be found from its option word.
constexpr DeclarationKind kKinds[] = {DeclarationKind::Texture, DeclarationKind::Color,
                                      DeclarationKind::Pigment, DeclarationKind::Finish,
                                      DeclarationKind::Normal,  DeclarationKind::Material};

}  // namespace

const KindWords& kindWords(DeclarationKind kind) {
  // The rows must keep the enum's order: Finish is 3 and so picks the fourth row.
  static const KindWords kWords[] = {
      {"TEXTURES", "texture", "texture", "textures"},
      {"COLORS", "color", "color", "colors"},
      {"PIGMENTS", "pigment", "pigment", "pigments"},
      {"FINISHES", "finish", "finish", "finishes"},
      {"NORMALS", "normal", "normal", "normals"},
      {"MATERIALS", "material", "material", "materials"},
  };
  return kWords[static_cast<int>(kind)];
}

bool kindFromOptionWord(std::string_view word, DeclarationKind& kind) {
  for (DeclarationKind candidate : kKinds) {
    if (equalsIgnoreCase(word, kindWords(candidate).option)) {
      kind = candidate;
      return true;
    }
  }
  return false;
}
