// Texts shared by the scene writers: quoting for POV-Ray and the identifiers
// of each declaration kind.
#ifndef SWATCHER_SCENE_POV_TEXT_H_
#define SWATCHER_SCENE_POV_TEXT_H_

#include <string>
#include <string_view>

#include "base/declaration_kind.h"

// The 64-character comment line that frames inserted code.
constexpr std::string_view kAsteriskLine =
    "// *************************************************************";

// A file name for an #include directive, in double quotes: POV-Ray takes a
// backslash there literally, so only a double quote is escaped.
std::string povIncludeName(std::string_view path);

// A POV-Ray string literal, in double quotes, with backslashes and double
// quotes escaped.
std::string povString(std::string_view text);

// The identifiers of one kind: "Texture...", "Color...", "Pigment..." and
// so on.
struct SceneWords {
  std::string_view nr;      // TextureNr / ColorNr / PigmentNr ...
  std::string_view count;   // TexturesCount / ColorsCount / FinishesCount ...
  std::string_view file;    // TextureFile / ColorFile ...
  std::string_view name;    // TextureName / ColorName ...
  std::string_view kind;    // texture / color ... (in header comments)
  std::string_view sample;  // Texture / Color ...: the current sample, and the trace word
};

const SceneWords& sceneWords(DeclarationKind kind);

#endif  // SWATCHER_SCENE_POV_TEXT_H_
